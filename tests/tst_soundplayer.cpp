#include "ui/SoundPlayer.h"

#include <QAudioOutput>
#include <QDir>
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

Q_DECLARE_METATYPE(Sound)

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

// Writes a tone under the file name of one of the game's sounds, below the folder.
bool writeWave(const QTemporaryDir &dir, Sound sound, int samples)
{
    QDir().mkpath(dir.filePath(QStringLiteral("sounds")));
    QFile file(soundPath(dir.path(), sound));
    return file.open(QIODevice::WriteOnly) && file.write(waveFile(samples)) > 0;
}

class TestSoundPlayer : public QObject {
    Q_OBJECT

private slots:
    void soundPath_isTheFolderFollowedByTheSoundsFile_data();
    void soundPath_isTheFolderFollowedByTheSoundsFile();
    void prepare_makesOnePlayerAtTheGameVolume();
    void play_setsExactlyTheGivenFileAndReplacesTheLast();
    void play_afterAMissingFileStillPlaysTheNextToItsEnd();
    void play_runsToTheEndOnceWithoutAnySoundDevice();
    void play_neverWaitsForABusyPlayerAndPlaysTheLatest();
    void play_sameFileAgainAfterItsEndLoadsItAfresh();
    void play_sameFileAgainWhilePlayingStartsItOver();
};

void TestSoundPlayer::soundPath_isTheFolderFollowedByTheSoundsFile_data()
{
    QTest::addColumn<Sound>("sound");
    QTest::addColumn<QString>("path");
    QTest::newRow("right drop") << Sound::Correct << "/opt/mapvale/sounds/correct.wma";
    QTest::newRow("map complete") << Sound::Complete << "/opt/mapvale/sounds/complete.wma";
    QTest::newRow("wrong drop") << Sound::Wrong << "/opt/mapvale/sounds/wrong.wma";
}

// No separator is added or taken away: the folder is followed at once by the sound's path.
void TestSoundPlayer::soundPath_isTheFolderFollowedByTheSoundsFile()
{
    QFETCH(Sound, sound);
    QFETCH(QString, path);
    QCOMPARE(soundPath(QStringLiteral("/opt/mapvale"), sound), path);
}

void TestSoundPlayer::prepare_makesOnePlayerAtTheGameVolume()
{
    MediaSoundPlayer sound(QStringLiteral("/nowhere/app"));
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
    MediaSoundPlayer sound(QStringLiteral("/nowhere/app"));
    const QString first = QStringLiteral("/nowhere/app/sounds/correct.wma");
    const QString second = QStringLiteral("/nowhere/app/sounds/complete.wma");
    sound.play(Sound::Correct);  // made on first use when not prepared
    QTRY_COMPARE(stateOf(sound).source, QUrl::fromLocalFile(first));
    sound.play(Sound::Complete);
    QTRY_COMPARE(stateOf(sound).source, QUrl::fromLocalFile(second));
}

// A missing file is not heard and shows nothing; the next good file plays as usual.
void TestSoundPlayer::play_afterAMissingFileStillPlaysTheNextToItsEnd()
{
    QTemporaryDir dir;
    MediaSoundPlayer sound(dir.path());
    sound.play(Sound::Wrong);
    QTRY_COMPARE(stateOf(sound).source, QUrl::fromLocalFile(dir.filePath(QStringLiteral("sounds/wrong.wma"))));
    QVERIFY(QApplication::topLevelWidgets().isEmpty());  // no message of its own

    QVERIFY(writeWave(dir, Sound::Correct, 800));
    const QString wave = soundPath(dir.path(), Sound::Correct);
    sound.play(Sound::Correct);
    QTRY_COMPARE(stateOf(sound).status, QMediaPlayer::EndOfMedia);
    QCOMPARE(stateOf(sound).source, QUrl::fromLocalFile(wave));
}

// The tests run with no sound server: the player plays into nothing and still ends.
void TestSoundPlayer::play_runsToTheEndOnceWithoutAnySoundDevice()
{
    QTemporaryDir dir;
    QVERIFY(writeWave(dir, Sound::Correct, 1600));
    MediaSoundPlayer sound(dir.path());
    sound.play(Sound::Correct);
    QTRY_COMPARE(stateOf(sound).status, QMediaPlayer::EndOfMedia);
}

// While the media player is busy (here: held on purpose), asking for sounds returns at once;
// once it is free it plays the latest, which would have cut the others off anyway.
void TestSoundPlayer::play_neverWaitsForABusyPlayerAndPlaysTheLatest()
{
    MediaSoundPlayer sound(QStringLiteral("/nowhere"));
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
    sound.play(Sound::Correct);
    sound.play(Sound::Wrong);
    release.release();
    holder.join();
    QCOMPARE(seen.available(), 1);  // nothing was played while the player was held
    QTRY_COMPARE(stateOf(sound).source, QUrl::fromLocalFile(QStringLiteral("/nowhere/sounds/wrong.wma")));
}

// What the media player went through, noted on its own thread as it happens.
class PlayerLog {
public:
    // The analyzer follows Qt's slot-object call with a null receiver and reports the
    // lambdas' own captured this as null; Qt never calls them so.
    // NOLINTBEGIN(clang-analyzer-core.CallAndMessage,clang-analyzer-core.NullDereference)
    void watch(MediaSoundPlayer &sound)
    {
        sound.inspect([this](QMediaPlayer &p) {
            QObject::connect(&p, &QMediaPlayer::mediaStatusChanged, [this](QMediaPlayer::MediaStatus s) {
                QMutexLocker lock(&m_mutex);
                m_statuses.append(s);
            });
            QObject::connect(&p, &QMediaPlayer::playbackStateChanged, [this](QMediaPlayer::PlaybackState s) {
                QMutexLocker lock(&m_mutex);
                if (s == QMediaPlayer::PlayingState)
                    ++m_starts;
            });
        });
    }
    // NOLINTEND(clang-analyzer-core.CallAndMessage,clang-analyzer-core.NullDereference)
    int count(QMediaPlayer::MediaStatus status)
    {
        QMutexLocker lock(&m_mutex);
        return int(m_statuses.count(status));
    }
    int starts()
    {
        QMutexLocker lock(&m_mutex);
        return m_starts;
    }

private:
    QMutex m_mutex;
    QList<QMediaPlayer::MediaStatus> m_statuses;
    int m_starts = 0;
};

// The same sound three times in a row, each after the last has ended (a run of right drops):
// each time the file is loaded anew and played from its start to its end. Replaying the ended
// stream of the same file, which the back end does when the file is merely set again, goes
// silent every few plays with a sound server, though the player reports it as played.
void TestSoundPlayer::play_sameFileAgainAfterItsEndLoadsItAfresh()
{
    QTemporaryDir dir;
    QVERIFY(writeWave(dir, Sound::Correct, 1600));
    const QString wave = soundPath(dir.path(), Sound::Correct);
    PlayerLog log;
    MediaSoundPlayer sound(dir.path());
    sound.prepare();
    log.watch(sound);
    for (int i = 1; i <= 3; ++i) {
        sound.play(Sound::Correct);
        QTRY_COMPARE(log.count(QMediaPlayer::EndOfMedia), i);
        QCOMPARE(log.count(QMediaPlayer::LoadingMedia), i);
        QCOMPARE(log.starts(), i);
    }
    QCOMPARE(stateOf(sound).source, QUrl::fromLocalFile(wave));
}

// Two drops in quick succession with the same sound: the second starts it over from the
// beginning at once instead of being lost in the one still playing.
void TestSoundPlayer::play_sameFileAgainWhilePlayingStartsItOver()
{
    QTemporaryDir dir;
    QVERIFY(writeWave(dir, Sound::Wrong, 16000));  // two seconds: still playing when asked again
    PlayerLog log;
    MediaSoundPlayer sound(dir.path());
    sound.prepare();
    log.watch(sound);
    sound.play(Sound::Wrong);
    QTRY_COMPARE(log.starts(), 1);
    sound.play(Sound::Wrong);
    QTRY_COMPARE(log.starts(), 2);
    QCOMPARE(log.count(QMediaPlayer::LoadingMedia), 2);
    qint64 position = -1;
    sound.inspect([&](QMediaPlayer &p) { position = p.position(); });
    QVERIFY2(position < 1000, qPrintable(QString::number(position)));  // from the start again
    QTRY_COMPARE_WITH_TIMEOUT(log.count(QMediaPlayer::EndOfMedia), 1, 10000);  // played once to its end
}

QTEST_MAIN(TestSoundPlayer)
#include "tst_soundplayer.moc"
