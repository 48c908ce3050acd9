#include "ui/screenshots.h"

#include <optional>

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

#include "forms/code_prompt.h"
#include "forms/code_prompt_layout.h"
#include "forms/friend_details_layout.h"
#include "forms/friend_details_window.h"
#include "forms/login_window.h"
#include "forms/login_window_layout.h"
#include "forms/main_window.h"
#include "forms/main_window_layout.h"
#include "forms/message_window.h"
#include "forms/message_window_layout.h"
#include "game/login.h"
#include "image/program_windows.h"
#include "text/encoding.h"

namespace {

template <class Form>
std::optional<Form> bindForPicture(Window& window,
                                   std::optional<Form> (*bind)(Window&, std::string*),
                                   const char* file, std::string& error) {
    std::string missing;
    std::optional<Form> form = bind(window, &missing);
    if (!form)
        error = std::string(file) + " lacks controls:\n" + missing;
    return form;
}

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
// login server where the window has a board for one.
template <class Form>
bool shootPlain(const QDir& directory, const char* file, const WindowLayout& layout,
                std::optional<Form> (*bind)(Window&, std::string*), std::string& error) {
    Window window(layout);
    if (!bindForPicture(window, bind, file, error))
        return false;
    window.show();
    if (auto* board = window.find<DrawingBoard>(utf8ToLocal("画板验证码")))
        showVerificationPicture(*board);
    bool saved = savePicture(window, directory, file, error);
    window.close();
    return saved;
}

// The main window once per page of its tab control.
bool shootMainWindow(const QDir& directory, std::string& error) {
    Window window(programWindowLayout(kMainWindowId, mainWindowLayout));
    std::optional<MainWindow> main = bindForPicture(window, bindMainWindow, "main_window", error);
    if (!main)
        return false;
    main->超文本浏览框1.setHtml(productPageHtml());
    window.show();
    const char* pages[] = {"main_window", "main_window_report", "main_window_market",
                           "main_window_settings", "main_window_news"};
    for (int page = 0; page < 5; ++page) {
        main->高级选择夹1.setCurrentIndex(page);
        if (!savePicture(window, directory, pages[page], error))
            return false;
    }
    window.close();
    return true;
}

} // namespace

bool saveScreenshots(const std::string& directory, std::string& error) {
    QDir dir(QString::fromStdString(directory));
    if (!dir.mkpath(QStringLiteral("."))) {
        error = "cannot create the directory " + directory;
        return false;
    }
    return shootMainWindow(dir, error) &&
           shootPlain(dir, "login_window", programWindowLayout(kLoginWindowId, loginWindowLayout),
                      bindLoginWindow, error) &&
           shootPlain(dir, "code_prompt",
                      programWindowLayout(kCodePromptDialogId, codePromptLayout),
                      bindCodePromptDialog, error) &&
           shootPlain(dir, "friend_details",
                      programWindowLayout(kFriendDetailsWindowId, friendDetailsLayout),
                      bindFriendDetailsWindow, error) &&
           shootPlain(dir, "message_window",
                      programWindowLayout(kMessageWindowId, messageWindowLayout), bindMessageWindow,
                      error);
}
