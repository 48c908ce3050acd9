// The sound module: the prompt sound through Qt Multimedia.

#include <QFile>
#include <QSoundEffect>
#include <QUrl>

#include "runtime/sound_player.h"

namespace {

class QtSoundPlayer : public SoundPlayer {
public:
    void play(const char* path, bool loop) override {
        effect_.stop();
        effect_.setSource(QUrl::fromLocalFile(QFile::decodeName(path)));
        effect_.setLoopCount(loop ? QSoundEffect::Infinite : 1);
        effect_.play();
    }
    void stop() override { effect_.stop(); }

private:
    QSoundEffect effect_;
};

} // namespace

extern "C" __attribute__((visibility("default"))) SoundPlayer* voxaCreateSoundPlayer() {
    return new QtSoundPlayer;
}
