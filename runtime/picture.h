#pragma once

#include <string>

#include <QImage>

// A picture from the bytes a server sent (PNG, JPEG, GIF, BMP); a null image
// when the bytes are none of these.
QImage imageFromBytes(const std::string& bytes);
