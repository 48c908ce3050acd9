#pragma once

#include <string>
#include <string_view>

#include <QString>

// The one crossing between the program's GBK texts and Qt's strings.

QString toQString(std::string_view gbk);
std::string fromQString(const QString& text);

// Length of a text in GBK bytes, as the program's byte limits count it.
int gbkLength(const QString& text);
