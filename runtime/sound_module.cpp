// The sound module: the prompt sound through Qt Multimedia.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QSoundEffect>
#include <QUrl>

#include "runtime/sound_player.h"

namespace {

class QtSoundPlayer : public SoundPlayer {
public:
    // The multimedia library loads a sample on a thread of its own, and its
    // sample cache waits for that thread when the program ends; a load still
    // under way then deadlocks the exit. Let the load end first.
    ~QtSoundPlayer() override {
        QDeadlineTimer deadline(kLoadWaitMs);
        while (effect_.status() == QSoundEffect::Loading && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        effect_.stop();
    }

    void play(const char* path, bool loop) override {
        effect_.stop();
        effect_.setSource(QUrl::fromLocalFile(QFile::decodeName(path)));
        effect_.setLoopCount(loop ? QSoundEffect::Infinite : 1);
        effect_.play();
    }
    void stop() override { effect_.stop(); }

private:
    static constexpr int kLoadWaitMs = 2000;
    QSoundEffect effect_;
};

} // namespace

extern "C" __attribute__((visibility("default"))) SoundPlayer* voxaCreateSoundPlayer() {
    return new QtSoundPlayer;
}
