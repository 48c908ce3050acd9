#include "ui/screenshots.h"

#include <functional>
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

namespace {

struct Shot {
    const char* file;
    WindowLayout (*layout)();
    // Binds the typed struct and fills in what the program, not the layout,
    // puts into the window before it is first seen.
    std::function<bool(Window&, std::string&)> prepare;
};

template <class Form>
bool bound(const std::optional<Form>& form, const std::string& missing, std::string& error) {
    if (!form)
        error = missing;
    return form.has_value();
}

} // namespace

bool saveScreenshots(const std::string& directory, std::string& error) {
    if (!QDir().mkpath(QString::fromStdString(directory))) {
        error = "cannot create the directory " + directory;
        return false;
    }
    const Shot shots[] = {
        {"main_window", mainWindowLayout,
         [](Window& w, std::string& e) {
             std::string missing;
             std::optional<MainWindow> form = bindMainWindow(w, &missing);
             if (form)
                 form->超文本浏览框1.setHtml(productPageHtml());
             return bound(form, missing, e);
         }},
        {"login_window", loginWindowLayout,
         [](Window& w, std::string& e) {
             std::string missing;
             return bound(bindLoginWindow(w, &missing), missing, e);
         }},
        {"code_prompt", codePromptLayout,
         [](Window& w, std::string& e) {
             std::string missing;
             return bound(bindCodePromptDialog(w, &missing), missing, e);
         }},
        {"friend_details", friendDetailsLayout,
         [](Window& w, std::string& e) {
             std::string missing;
             return bound(bindFriendDetailsWindow(w, &missing), missing, e);
         }},
        {"message_window", messageWindowLayout,
         [](Window& w, std::string& e) {
             std::string missing;
             return bound(bindMessageWindow(w, &missing), missing, e);
         }},
    };
    for (const Shot& shot : shots) {
        Window window(shot.layout());
        std::string missing;
        if (!shot.prepare(window, missing)) {
            error = std::string(shot.file) + " lacks controls:\n" + missing;
            return false;
        }
        window.show();
        QApplication::processEvents();
        QString path =
            QDir(QString::fromStdString(directory)).filePath(QString(shot.file) + ".png");
        if (!window.widget()->grab().save(path, "PNG")) {
            error = "cannot write " + path.toStdString();
            return false;
        }
        window.close();
    }
    return true;
}
