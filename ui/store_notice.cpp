/*
 * Keeps one notice per run of a change the store did not keep. reportUnsavedChange builds the text
 * from the first failure and gives it to the printer once; showUnsavedNotice appends it to the
 * main window's title. forgetUnsavedNotice clears both the text and the printed mark, so that the
 * next failure starts a new notice.
 */
#include "ui/store_notice.h"

#include <sqlite3.h>
#include <utility>

#include "text/encoding.h"

namespace {

struct Notice {
    std::string text;
    bool printed = false;
    std::function<void(const std::string&)> printer;
};

Notice& notice() {
    static Notice state;
    return state;
}

// A few words on a SQLite result code, for the player.
const char* failureWords(int failure) {
    // The low byte of an extended result code is its primary code, so a code such as
    // SQLITE_IOERR_WRITE falls under SQLITE_IOERR.
    switch (failure & 0xFF) {
    case SQLITE_READONLY:
        return "文件只读";
    case SQLITE_FULL:
        return "磁盘已满";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "文件正被另一程序使用";
    case SQLITE_NOTADB:
        return "文件格式不对";
    case SQLITE_CORRUPT:
        return "文件已损坏";
    case SQLITE_PERM:
        return "文件不属于本用户";
    case SQLITE_CANTOPEN:
        return "无法打开文件";
    case SQLITE_IOERR:
        return "读写出错";
    default:
        return "写入失败";
    }
}

} // namespace

void reportUnsavedChange(int failure) {
    Notice& state = notice();
    if (state.text.empty())
        state.text = utf8ToLocal(std::string("设置未能保存：") + failureWords(failure));
    // A printer set after the first failure gets the kept text at the next report.
    if (state.printer && !state.printed) {
        state.printed = true;
        state.printer(state.text);
    }
}

const std::string& unsavedNotice() {
    return notice().text;
}

void showUnsavedNotice(MainWindow& main) {
    const std::string& text = notice().text;
    const std::string title = main.window.title();
    // The find check keeps a repeated call from adding the notice to the title twice.
    if (!text.empty() && title.find(text) == std::string::npos)
        main.window.setTitle(title + "  " + text);
}

void setUnsavedNoticePrinter(std::function<void(const std::string& text)> printer) {
    notice().printer = std::move(printer);
}

void forgetUnsavedNotice() {
    notice().text.clear();
    notice().printed = false;
}
