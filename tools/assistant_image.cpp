#include "tools/assistant_image.h"

#include <cstring>

#include "image/byte_cursor.h"
#include "image/form_segment.h"
#include "text/encoding.h"

namespace {

ImageSegment segmentOf(const char* name, uint32_t flags, std::vector<uint8_t> memory, bool stored) {
    ImageSegment segment;
    segment.name = name;
    segment.flags = flags;
    segment.storedSize = stored ? uint32_t(memory.size()) : 0;
    segment.memory = std::move(memory);
    return segment;
}

// The constants the program addresses by offset: the empty text at 0x1e, the
// floating 1.0 at 0x16 that turns 1-based indices into 0-based ones, and the
// dimension headers of the program-wide tables. The DLL-command names are
// added when the image is written.
std::vector<uint8_t> constants() {
    std::vector<uint8_t> out(0x20, 0);
    double one = 1.0;
    std::memcpy(out.data() + 0x16, &one, sizeof one);
    for (uint32_t dimension : {600u, 99999u, 2u}) {
        appendWord(out, 1);
        appendWord(out, dimension);
    }
    return out;
}

} // namespace

ProgramImage assistantImage(const std::vector<WindowLayout>& windows) {
    ProgramImage image;
    image.libraries = {
        {"krnln", "d09f2340818511d396f6aaf844c7e325", 4, 6, utf8ToLocal("系统核心支持库")},
        {"script", "EDF19861DC454d15BA0B9E3FF9CA4F57", 1, 3, utf8ToLocal("脚本语言支持组件")},
        {"iext", "27bb20fdd3e145e4bee3db39ddd6e64c", 1, 6, utf8ToLocal("扩展界面支持库一")},
        {"RegEx", "684944CB04624eb7BD5412A519421D34", 1, 2, utf8ToLocal("正则表达式支持库")},
        {"iext3", "{B6F7542F-B8FE-46a8-9605-98856A687097}", 2, 6, utf8ToLocal("扩展界面支持库三")},
        {"spec", "A512548E76954B6E92C21055517615B0", 2, 1, utf8ToLocal("特殊功能支持库")},
        {"iext2", "AF6AD80AA4244A59AFB3D83ECF5173CC", 1, 2, utf8ToLocal("扩展界面支持库二")},
        {"HtmlView", "5014D8FA6DCA40b68FA626D8183666EB", 1, 1, utf8ToLocal("超文本浏览框支持库")},
    };
    for (const char* function :
         {"InternetOpenA", "InternetConnectA", "InternetCloseHandle", "HttpOpenRequestA",
          "InternetSetOptionA", "HttpSendRequestA", "InternetReadFile", "HttpQueryInfoA"})
        image.dllCommands.push_back({"wininet.dll", function});
    image.dllCommands.push_back({"", "MultiByteToWideChar"});
    image.dllCommands.push_back({"kernel32", "WideCharToMultiByte"});
    image.dllCommands.push_back({"kernel32", "WideCharToMultiByte"});
    image.dllCommands.push_back({"shlwapi.dll", "StrToIntExA"});
    for (const char* function :
         {"CreateWaitableTimerA", "SetWaitableTimer", "MsgWaitForMultipleObjects", "CloseHandle",
          "SetProcessWorkingSetSize"})
        image.dllCommands.push_back({"", function});

    // The code runs natively in the runtime, so the code segment holds nothing
    // to lay out; the variables start as zeros.
    image.segments = {
        segmentOf("const", 1, constants(), true),
        segmentOf("form", 1, writeFormSegment(windows), true),
        segmentOf("help", 1, std::vector<uint8_t>(0x34, 0), true),
        segmentOf("code", 5, {}, false),
        segmentOf("var", 0x13, std::vector<uint8_t>(0x3c, 0), false),
        segmentOf("@reloc1", 1, {}, true),
    };
    return image;
}
