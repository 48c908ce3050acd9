#include "runtime/spoken_names.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "runtime/control.h"
#include "runtime/qt_text.h"

namespace {

bool isLabel(ControlKind kind) {
    return kind == ControlKind::Label || kind == ControlKind::TransparentLabel;
}

// A sentence with gaps for other controls: a caption of a label, check box or
// radio button.
bool isSentenceHost(ControlKind kind) {
    return isLabel(kind) || kind == ControlKind::CheckBox || kind == ControlKind::RadioButton;
}

bool endsWithColon(const QString& caption) {
    return caption.endsWith(QChar(0xff1a)) || caption.endsWith(QLatin1Char(':'));
}

QString withoutColon(QString caption) {
    caption = caption.trimmed();
    while (endsWithColon(caption))
        caption.chop(1);
    return caption.trimmed();
}

// One control with what the rules look at.
struct Placed {
    Control* control;
    ControlKind kind;
    QString caption; // the layout's
    QRect box;       // within its container
    QWidget* container;
};

bool sameRow(const QRect& a, const QRect& b) {
    return a.top() <= b.bottom() && b.top() <= a.bottom();
}

// The sentence's words before gap `index` (back to the clause's start) and
// after it (up to the clause's end). A gap is a run of two spaces or more.
std::pair<QString, QString> wordsAroundGap(const QString& sentence, int index) {
    static const QChar comma(0xff0c);
    QStringList parts;
    qsizetype from = 0;
    for (qsizetype at = 0; at < sentence.size();) {
        if (sentence[at] == QLatin1Char(' ') && at + 1 < sentence.size() &&
            sentence[at + 1] == QLatin1Char(' ')) {
            parts.push_back(sentence.mid(from, at - from));
            while (at < sentence.size() && sentence[at] == QLatin1Char(' '))
                ++at;
            from = at;
        } else {
            ++at;
        }
    }
    parts.push_back(sentence.mid(from));
    if (index < 0 || index + 1 >= parts.size())
        return {};
    QString before = parts[index];
    before = before.mid(before.lastIndexOf(comma) + 1).trimmed();
    QString after = parts[index + 1];
    if (const qsizetype end = after.indexOf(comma); end >= 0)
        after.truncate(end);
    return {before, after.trimmed()};
}

} // namespace

void nameByCaptions(const WindowLayout& layout,
                    const std::vector<std::unique_ptr<Control>>& controls) {
    std::vector<Placed> placed;
    const size_t count = std::min(layout.controls.size(), controls.size());
    for (size_t i = 0; i < count; ++i) {
        Control* control = controls[i].get();
        QWidget* widget = control ? control->widget() : nullptr;
        if (!widget || !widget->parentWidget())
            continue;
        placed.push_back({control, control->kind(), toQString(layout.controls[i].caption),
                          widget->geometry(), widget->parentWidget()});
    }

    // Controls standing in the gaps of a sentence, each sentence's guests from
    // left to right; a control belongs to the last sentence made before it.
    std::map<const Placed*, std::vector<const Placed*>> guests;
    std::map<const Placed*, bool> inSentence;
    for (size_t g = 0; g < placed.size(); ++g) {
        const Placed& guest = placed[g];
        if (!isLabel(guest.kind) && guest.kind != ControlKind::EditBox)
            continue;
        for (size_t h = g; h-- > 0;) {
            const Placed& host = placed[h];
            if (host.container == guest.container && isSentenceHost(host.kind) &&
                host.caption.contains(QLatin1String("  ")) &&
                host.box.contains(guest.box.center())) {
                guests[&host].push_back(&guest);
                inSentence[&guest] = true;
                break;
            }
        }
    }
    for (auto& [host, list] : guests) {
        std::stable_sort(list.begin(), list.end(), [](const Placed* a, const Placed* b) {
            return a->box.left() < b->box.left();
        });
        for (size_t k = 0; k < list.size(); ++k) {
            const auto [before, after] = wordsAroundGap(host->caption, static_cast<int>(k));
            if (!before.isEmpty() || !after.isEmpty())
                list[k]->control->setSpokenContext(fromQString(before), fromQString(after));
        }
    }

    auto isValue = [](const Placed& p) {
        return p.kind == ControlKind::EditBox || p.kind == ControlKind::ComboBox ||
               (isLabel(p.kind) && !endsWithColon(p.caption));
    };
    // A caption above a list or field: a label with no gaps, not the colon
    // caption of a value on its own row, and no control but a frame between.
    auto captionAbove = [&placed, &isValue](const Placed& candidate, const Placed& below) {
        if (!isLabel(candidate.kind) || candidate.caption.trimmed().isEmpty() ||
            candidate.caption.contains(QLatin1String("  ")))
            return false;
        const int above = below.box.top() - candidate.box.bottom();
        if (above < -4 || above > 32 || std::abs(candidate.box.left() - below.box.left()) > 8)
            return false;
        for (const Placed& other : placed) {
            if (&other == &candidate || &other == &below || other.container != below.container)
                continue;
            if (endsWithColon(candidate.caption) && isValue(other) &&
                sameRow(other.box, candidate.box) && other.box.left() > candidate.box.left())
                return false;
            const bool frame =
                other.kind == ControlKind::ShapeBox || other.kind == ControlKind::GroupBox;
            if (!frame && other.box.top() > candidate.box.bottom() &&
                other.box.bottom() < below.box.top() && other.box.left() < below.box.right() &&
                below.box.left() < other.box.right())
                return false;
        }
        return true;
    };
    for (const Placed& value : placed) {
        if (inSentence.count(&value))
            continue;
        const bool field =
            value.kind == ControlKind::EditBox || value.kind == ControlKind::ComboBox;
        const bool list = value.kind == ControlKind::ListView || value.kind == ControlKind::ListBox;
        const bool valueLabel = isLabel(value.kind) && !endsWithColon(value.caption);
        if (!field && !list && !valueLabel)
            continue;
        const Placed* caption = nullptr;
        // A caption that ends in a colon, nearest on the same row to the left.
        if (field || valueLabel) {
            for (const Placed& candidate : placed) {
                if (&candidate == &value || candidate.container != value.container ||
                    !isLabel(candidate.kind) || !endsWithColon(candidate.caption) ||
                    !sameRow(candidate.box, value.box) || candidate.box.left() >= value.box.left())
                    continue;
                if (!caption || candidate.box.left() > caption->box.left())
                    caption = &candidate;
            }
        }
        // Else for a field or a list, the nearest caption above its left edge.
        if (!caption && (field || list)) {
            for (const Placed& candidate : placed) {
                if (&candidate == &value || candidate.container != value.container ||
                    !captionAbove(candidate, value))
                    continue;
                if (!caption || candidate.box.bottom() > caption->box.bottom())
                    caption = &candidate;
            }
        }
        if (caption)
            value.control->setSpokenContext(fromQString(withoutColon(caption->caption)), {});
    }
}
