#pragma once

#include <string>

#include <QImage>

// The largest picture shown, in each direction: the game's pictures are a
// few hundred pixels, and a server must not make the program hold gigabytes.
inline constexpr int kMaxPictureSide = 2048;

// A picture from the bytes a server sent: PNG, JPEG or GIF, told by their
// first bytes, of at most kMaxPictureSide pixels each way (checked before
// any pixel is decoded). A null image for anything else.
QImage imageFromBytes(const std::string& bytes);
