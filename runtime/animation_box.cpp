/*
 * An animation object decodes its picture once and keeps it; an animation box shows each placement
 * of that picture as a label child of its widget, under an identifier that only grows, and deletes
 * those labels on remove or clear.
 */
#include "runtime/animation_box.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

#include "runtime/picture.h"

AnimationObject::AnimationObject(const ControlLayout& layout) : Control(layout) {}

bool AnimationObject::setPicture(const std::string& bytes) {
    picture_ = imageFromBytes(bytes);
    return !picture_.isNull();
}

AnimationBox::AnimationBox(const ControlLayout& layout, QWidget* parent) : Control(layout) {
    auto* box = new QWidget(parent);
    setWidget(box, layout);
}

int AnimationBox::place(const AnimationObject& object, int width, int height) {
    QImage image = object.picture();
    if (image.isNull())
        return 0;
    // The picture takes the size asked for in layout pixels, scaled once to
    // the screen's pixels so that a high-density screen shows all its detail.
    const qreal ratio = widget()->devicePixelRatioF();
    QSize size = image.size();
    // Only a size from 1 to 4096 each way is used: 100 x 50 on a ratio-2 screen scales the image
    // to 200 x 100 pixels and shows it 100 x 50. Any other size keeps the picture's own size,
    // unscaled.
    if (width > 0 && height > 0 && width <= 4096 && height <= 4096) {
        size = QSize(width, height);
        image = image.scaled(size * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        image.setDevicePixelRatio(ratio);
    }
    auto* shown = new QLabel(widget());
    shown->setPixmap(QPixmap::fromImage(image));
    shown->setGeometry(0, 0, size.width(), size.height());
    shown->show();
    const int id = nextId_++;
    placed_[id] = shown;
    return id;
}

bool AnimationBox::remove(int id) {
    auto found = placed_.find(id);
    if (found == placed_.end())
        return false;
    delete found->second;
    placed_.erase(found);
    return true;
}

void AnimationBox::clear() {
    for (auto& [id, shown] : placed_)
        delete shown;
    placed_.clear();
}
