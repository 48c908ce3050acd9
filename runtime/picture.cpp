/*
 * Turns picture bytes into a QImage. It picks the decoder from the leading signature and reads
 * only the header's size before decoding, so oversized pictures are refused early.
 */
#include "runtime/picture.h"

#include <string_view>

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

namespace {

// The decoder the bytes' signature names; null for any other kind of file,
// which then reaches no decoder at all.
const char* formatOf(std::string_view bytes) {
    // substr(0, n) on shorter input gives a shorter view, so short input fails every comparison
    // without throwing.
    if (bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1A\n", 8))
        return "png";
    if (bytes.substr(0, 3) == "\xFF\xD8\xFF")
        return "jpeg";
    if (bytes.substr(0, 6) == "GIF87a" || bytes.substr(0, 6) == "GIF89a")
        return "gif";
    return nullptr;
}

} // namespace

QImage imageFromBytes(const std::string& bytes) {
    const char* format = formatOf(bytes);
    if (!format)
        return {};
    // fromRawData wraps the string without copying, so bytes must outlive the buffer and reader,
    // which both end with this function.
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    // size() reads the header only; an unreadable header gives an invalid size, and 2049 x 10 is
    // refused like any side above the limit.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)
        return {};
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}
