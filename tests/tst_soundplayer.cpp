#include "ui/SoundPlayer.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <thread>

namespace {

// A short tone as a PCM wave file: 16-bit mono at 8000 samples a second.
QByteArray waveFile(int samples)
{
    QByteArray data;
    for (int i = 0; i < samples; ++i) {
        const qint16 v = qint16(8000 * ((i / 8) % 2 ? 1 : -1));
        char raw[2];
        qToLittleEndian(v, raw);
        data.append(raw, 2);
    }
    QByteArray b("RIFF");
    auto put32 = [&b](quint32 v) { char r[4]; qToLittleEndian(v, r); b.append(r, 4); };
    auto put16 = [&b](quint16 v) { char r[2]; qToLittleEndian(v, r); b.append(r, 2); };
    put32(quint32(36 + data.size()));
    b += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(1);
    put32(8000);
    put32(16000);
    put16(2);
    put16(16);
    b += "data";
    put32(quint32(data.size()));
    return b + data;
}

}  // namespace

// What the media player holds, read on its own thread.
struct PlayerState {
    QUrl source;
    QMediaPlayer::MediaStatus status = QMediaPlayer::NoMedia;
    float volume = -1;
    bool muted = true;
    int loops = 0;
};

PlayerState stateOf(MediaSoundPlayer &sound)
{
    PlayerState s;
    sound.inspect([&](QMediaPlayer &p) {
        s.source = p.source();
        s.status = p.mediaStatus();
        s.volume = p.audioOutput()->volume();
        s.muted = p.audioOutput()->isMuted();
        s.loops = p.loops();
    });
    return s;
}

bool writeWave(const QString &path, int samples)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(waveFile(samples)) > 0;
}

class TestSoundPlayer : public QObject {
    Q_OBJECT

private slots:
    void prepare_makesOnePlayerAtTheGameVolume();
    void play_setsExactlyTheGivenFileAndReplacesTheLast();
    void play_afterAMissingFileStillPlaysTheNextToItsEnd();
    void play_runsToTheEndOnceWithoutAnySoundDevice();
    void play_neverWaitsForABusyPlayerAndPlaysTheLatest();
};

void TestSoundPlayer::prepare_makesOnePlayerAtTheGameVolume()
{
    MediaSoundPlayer sound;
    QVERIFY(!sound.isPrepared());  // nothing is set up before it is needed
    sound.prepare();
    QVERIFY(sound.isPrepared());
    const PlayerState s = stateOf(sound);
    QVERIFY(qFuzzyCompare(s.volume, 0.37f));
    QVERIFY(!s.muted);
    QCOMPARE(s.loops, 1);
    QCOMPARE(s.source, QUrl());  // nothing plays until a sound is asked for
}

void TestSoundPlayer::play_setsExactlyTheGivenFileAndReplacesTheLast()
{
    MediaSoundPlayer sound;
    const QString first = QStringLiteral("/nowhere/app/sounds/correct.wma");
    const QString second = QStringLiteral("/nowhere/app/sounds/complete.wma");
    sound.play(first);  // made on first use when not prepared
    QTRY_COMPARE(stateOf(sound).source, QUrl::fromLocalFile(first));
    sound.play(second);
    QTRY_COMPARE(stateOf(sound).source, QUrl::fromLocalFile(second));
}

// A missing file is not heard and shows nothing; the next good file plays as usual.
void TestSoundPlayer::play_afterAMissingFileStillPlaysTheNextToItsEnd()
{
    QTemporaryDir dir;
    MediaSoundPlayer sound;
    sound.play(dir.filePath(QStringLiteral("sounds/wrong.wma")));
    QTRY_COMPARE(stateOf(sound).source, QUrl::fromLocalFile(dir.filePath(QStringLiteral("sounds/wrong.wma"))));
    QVERIFY(QApplication::topLevelWidgets().isEmpty());  // no message of its own

    const QString wave = dir.filePath(QStringLiteral("tone.wav"));
    QVERIFY(writeWave(wave, 800));
    sound.play(wave);
    QTRY_COMPARE(stateOf(sound).status, QMediaPlayer::EndOfMedia);
    QCOMPARE(stateOf(sound).source, QUrl::fromLocalFile(wave));
}

// The tests run with no sound server: the player plays into nothing and still ends.
void TestSoundPlayer::play_runsToTheEndOnceWithoutAnySoundDevice()
{
    QTemporaryDir dir;
    const QString wave = dir.filePath(QStringLiteral("tone.wav"));
    QVERIFY(writeWave(wave, 1600));
    MediaSoundPlayer sound;
    sound.play(wave);
    QTRY_COMPARE(stateOf(sound).status, QMediaPlayer::EndOfMedia);
}

// While the media player is busy (here: held on purpose), asking for sounds returns at once;
// once it is free it plays the latest, which would have cut the others off anyway.
void TestSoundPlayer::play_neverWaitsForABusyPlayerAndPlaysTheLatest()
{
    MediaSoundPlayer sound;
    sound.prepare();
    QSemaphore held;
    QSemaphore release;
    QSemaphore seen;
    std::thread holder([&] {
        sound.inspect([&](QMediaPlayer &p) {
            held.release();
            release.acquire();
            seen.release(p.source().isEmpty() ? 1 : 0);
        });
    });
    held.acquire();
    sound.play(QStringLiteral("/nowhere/sounds/correct.wma"));
    sound.play(QStringLiteral("/nowhere/sounds/wrong.wma"));
    release.release();
    holder.join();
    QCOMPARE(seen.available(), 1);  // nothing was played while the player was held
    QTRY_COMPARE(stateOf(sound).source, QUrl::fromLocalFile(QStringLiteral("/nowhere/sounds/wrong.wma")));
}

QTEST_MAIN(TestSoundPlayer)
#include "tst_soundplayer.moc"
