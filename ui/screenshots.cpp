#include "ui/screenshots.h"

#include <type_traits>

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

#include "forms/open_window.h"
#include "game/login.h"
#include "text/encoding.h"

namespace {

bool savePicture(Window& window, const QDir& directory, const char* file, std::string& error) {
    QApplication::processEvents();
    QString path = directory.filePath(QString::fromUtf8(file) + QStringLiteral(".png"));
    if (!window.widget()->grab().save(path, "PNG")) {
        error = "cannot write " + path.toStdString();
        return false;
    }
    return true;
}

// A window as it opens: its layout, and a verification picture from the
// login server where the window has a board for one. The main window is
// taken once per page of its tab control.
template <class Form> bool shoot(const QDir& directory, std::string& error) {
    const char* file = FormTraits<Form>::kScreenshot;
    std::string missing;
    auto owner = OpenWindow<Form>::open(&missing);
    if (!owner) {
        error = std::string(file) + " lacks controls:\n" + missing;
        return false;
    }
    Window& window = owner->window();
    window.show();
    bool saved = true;
    if constexpr (std::is_same_v<Form, MainWindow>) {
        MainWindow& main = owner->form();
        main.超文本浏览框1.setHtml(productPageHtml());
        const char* pages[] = {file, "main_window_report", "main_window_market",
                               "main_window_settings", "main_window_news"};
        for (int page = 0; page < 5 && saved; ++page) {
            main.高级选择夹1.setCurrentIndex(page);
            saved = savePicture(window, directory, pages[page], error);
        }
    } else {
        if (auto* board = window.find<DrawingBoard>(utf8ToLocal("画板验证码")))
            showVerificationPicture(*board);
        saved = savePicture(window, directory, file, error);
    }
    window.close();
    return saved;
}

} // namespace

bool saveScreenshots(const std::string& directory, std::string& error) {
    QDir dir(QString::fromStdString(directory));
    if (!dir.mkpath(QStringLiteral("."))) {
        error = "cannot create the directory " + directory;
        return false;
    }
    bool saved = true;
    forEachProgramForm([&]<class Form>() { saved = saved && shoot<Form>(dir, error); });
    return saved;
}
