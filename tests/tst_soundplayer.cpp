#include "ui/SoundDecoder.h"
#include "ui/SoundPlayer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMutex>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cmath>
#include <memory>

Q_DECLARE_METATYPE(Sound)

namespace {

// A tone as a PCM wave file: 16-bit mono at 44,100 samples a second, full level at once.
QByteArray waveFile(int milliseconds)
{
    const qsizetype samples = qsizetype{44100} * milliseconds / 1000;
    QByteArray data(2 * samples, Qt::Uninitialized);
    for (qsizetype i = 0; i < samples; ++i)
        qToLittleEndian(qint16(12000 * std::sin(double(i) * 0.0628)), data.data() + 2 * i);
    QByteArray b("RIFF");
    auto put32 = [&b](quint32 v) { char r[4]; qToLittleEndian(v, r); b.append(r, 4); };
    auto put16 = [&b](quint16 v) { char r[2]; qToLittleEndian(v, r); b.append(r, 2); };
    put32(quint32(36 + data.size()));
    b += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(1);
    put32(44100);
    put32(88200);
    put16(2);
    put16(16);
    b += "data";
    put32(quint32(data.size()));
    return b + data;
}

// Stereo frames as the decoder writes them, each sample given as its level.
QByteArray frames(std::initializer_list<int> levels)
{
    QByteArray pcm;
    for (int level : levels) {
        char raw[2];
        qToLittleEndian(qint16(level), raw);
        pcm.append(raw, 2).append(raw, 2);
    }
    return pcm;
}

// What reached the output, each sound as its length in milliseconds.
struct OutputLog {
    QMutex mutex;
    QList<int> played;
    bool stuck = false;      // the output never returns from being made
    QSemaphore release;      // lets a stuck output go
    int count()
    {
        const QMutexLocker lock(&mutex);
        return int(played.size());
    }
};

class RecordingOutput : public PcmOutput {
public:
    explicit RecordingOutput(std::shared_ptr<OutputLog> log) : m_log(std::move(log)) {}
    void play(const QByteArray &pcm) override
    {
        const QMutexLocker lock(&m_log->mutex);
        m_log->played << int(std::lround(sounddecoder::pcmFormat().durationForBytes(pcm.size()) / 10000.0)) * 10;
    }

private:
    std::shared_ptr<OutputLog> m_log;
};

GameSoundPlayer::OutputMaker recordingInto(const std::shared_ptr<OutputLog> &log)
{
    return [log]() -> std::unique_ptr<PcmOutput> {
        if (log->stuck)
            log->release.acquire();
        return std::make_unique<RecordingOutput>(log);
    };
}

Sound soundNamed(const QString &name)
{
    return name == QLatin1String("correct") ? Sound::Correct
         : name == QLatin1String("wrong")   ? Sound::Wrong
                                            : Sound::Complete;
}

// A game folder with the decoder beside where the program would be.
bool makeGameFolder(const QTemporaryDir &dir)
{
    return QDir().mkpath(dir.filePath(QStringLiteral("sounds")))
        && QFile::link(QStringLiteral(MAPVALE_SOUND_DECODER), sounddecoder::programPath(dir.path()));
}

}  // namespace

class TestSoundPlayer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void soundPath_isTheFolderFollowedByTheSoundsFile_data();
    void soundPath_isTheFolderFollowedByTheSoundsFile();
    void withoutLeadingSilence_startsAtTheSoundProper_data();
    void withoutLeadingSilence_startsAtTheSoundProper();
    void player_playsWhatTheFilesHoldWhenAsked_data();
    void player_playsWhatTheFilesHoldWhenAsked();
    void player_endsWhileDecoding();
    void player_stuckOutputDoesNotHoldUpTheEnd();
    void output_withoutASoundServerSaysOneLineAtMost();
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

void TestSoundPlayer::withoutLeadingSilence_startsAtTheSoundProper_data()
{
    QTest::addColumn<QByteArray>("pcm");
    QTest::addColumn<QByteArray>("kept");
    QTest::newRow("digital silence first") << frames({0, 0, 0, 9000, 0, 5}) << frames({9000, 0, 5});
    QTest::newRow("faint echo below a hundredth of the peak")
        << frames({3, -80, 150, 201, 20000, 100}) << frames({201, 20000, 100});
    QTest::newRow("a quiet sound: the noise floor alone goes") << frames({4, -16, 17, 200}) << frames({17, 200});
    QTest::newRow("starting at once") << frames({-9000, 0}) << frames({-9000, 0});
    QTest::newRow("nothing above the floor is no sound") << frames({0, 16, -16}) << QByteArray();
    QTest::newRow("nothing") << QByteArray() << QByteArray();
}

void TestSoundPlayer::withoutLeadingSilence_startsAtTheSoundProper()
{
    QFETCH(QByteArray, pcm);
    QFETCH(QByteArray, kept);
    QCOMPARE(withoutLeadingSilence(pcm), kept);
}

void TestSoundPlayer::player_playsWhatTheFilesHoldWhenAsked_data()
{
    // Steps: "file:SOUND:MS" writes a tone of that length under the sound's name, "junk:SOUND"
    // bytes no decoder reads, "ask:SOUND" asks for it and goes on at once, "play:SOUND" asks
    // for it and waits until something is heard (or a second and a half has passed).
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<int>>("heard");
    QTest::newRow("the same sound twice is heard twice")
        << QStringList{"file:correct:200", "play:correct", "play:correct"} << QList<int>{200, 200};
    QTest::newRow("each sound its own file")
        << QStringList{"file:correct:200", "file:wrong:400", "play:wrong", "play:correct"} << QList<int>{400, 200};
    QTest::newRow("a sound asked for while the last is being decoded cuts it off")
        << QStringList{"file:complete:300", "file:wrong:400", "ask:complete", "play:wrong"} << QList<int>{400};
    QTest::newRow("an undecodable file is not heard, and holds nothing up")
        << QStringList{"junk:complete", "file:correct:200", "play:complete", "play:correct"} << QList<int>{200};
    QTest::newRow("a file that appears after the start is heard")
        << QStringList{"play:wrong", "file:wrong:400", "play:wrong"} << QList<int>{400};
    QTest::newRow("a file changed while the game runs is decoded afresh")
        << QStringList{"file:correct:200", "play:correct", "file:correct:300", "play:correct"} << QList<int>{200, 300};
}

void TestSoundPlayer::player_playsWhatTheFilesHoldWhenAsked()
{
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, heard);
    QTemporaryDir dir;
    QVERIFY(makeGameFolder(dir));
    auto log = std::make_shared<OutputLog>();
    GameSoundPlayer sound(dir.path(), recordingInto(log));
    for (const QString &step : steps) {
        const QStringList part = step.split(u':');
        QFile file(soundPath(dir.path(), soundNamed(part.value(1))));
        if (part[0] == QLatin1String("file") || part[0] == QLatin1String("junk")) {
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(part[0] == QLatin1String("file") ? waveFile(part[2].toInt()) : QByteArray(3000, 'x'));
            continue;
        }
        const int before = log->count();
        sound.play(soundNamed(part[1]));
        if (part[0] == QLatin1String("play"))
            (void)QTest::qWaitFor([&] { return log->count() > before; }, 1500);
    }
    QTest::qWait(300);  // nothing more comes
    const QMutexLocker lock(&log->mutex);
    QCOMPARE(log->played, heard);
}

// The game may end while the sounds are still being decoded: the decoders go with it.
void TestSoundPlayer::player_endsWhileDecoding()
{
    QTemporaryDir dir;
    QVERIFY(makeGameFolder(dir));
    for (Sound sound : {Sound::Correct, Sound::Wrong, Sound::Complete}) {
        QFile file(soundPath(dir.path(), sound));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(waveFile(300)) > 0);
    }
    auto log = std::make_shared<OutputLog>();
    for (int wait : {0, 5, 20, 60}) {
        GameSoundPlayer sound(dir.path(), recordingInto(log));
        sound.prepare();
        sound.play(Sound::Correct);
        QTest::qWait(wait);
    }
    QVERIFY(!GameSoundPlayer::threadLeftBehind());
}

// A sound back end that never answers: the player is gone within its deadline all the same,
// and says its thread was left behind, so the program ends without waiting for it.
void TestSoundPlayer::player_stuckOutputDoesNotHoldUpTheEnd()
{
    auto log = std::make_shared<OutputLog>();
    log->stuck = true;
    QElapsedTimer clock;
    {
        GameSoundPlayer sound(QStringLiteral("/nowhere"), recordingInto(log));
        sound.prepare();
        sound.play(Sound::Correct);
        QTest::qWait(100);
        clock.start();
    }
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(GameSoundPlayer::threadLeftBehind());
    log->release.release();  // the thread may end now
}

namespace {
// Counts the messages that reach the console, below the player's own filter of its thread's
// messages, which is put in place when the first player starts.
int g_messages = 0;
QtMessageHandler g_console = nullptr;
void countMessages(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    ++g_messages;
    g_console(type, context, text);
}
}  // namespace

void TestSoundPlayer::initTestCase()
{
    g_console = qInstallMessageHandler(countMessages);
}

// No sound server: every sound is silent, and the console hears of it once at most.
void TestSoundPlayer::output_withoutASoundServerSaysOneLineAtMost()
{
    QTemporaryDir dir;
    QVERIFY(makeGameFolder(dir));
    QFile file(soundPath(dir.path(), Sound::Correct));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(waveFile(200)) > 0);
    file.close();
    qputenv("PULSE_SERVER", QFile::encodeName(dir.filePath(QStringLiteral("no-server"))));
    qputenv("PULSE_CLIENTCONFIG", "/dev/null");
    g_messages = 0;
    {
        GameSoundPlayer sound(dir.path());
        sound.prepare();
        for (int i = 0; i < 5; ++i) {
            sound.play(Sound::Correct);
            QTest::qWait(200);
        }
    }
    QVERIFY2(g_messages <= 1, qPrintable(QString::number(g_messages)));
}

QTEST_MAIN(TestSoundPlayer)
#include "tst_soundplayer.moc"
