/*
 * Checks the game's sound path from its smallest piece to the whole player: trimming leading
 * silence, trusting a stamped samples file only for the sound bytes it was made from, the bank's
 * choice of what to decode and play, how the decoder process's ending is reported, and the
 * threaded player's shutdown. The fakes share state through an OutputLog, which RecordingOutput
 * fills with the text each played sound carries. FakeDecoder holds one pending completion that the
 * test ends by hand, so the order of decodes can be steered step by step. initTestCase must run
 * first: it installs the message counter that the last test reads.
 */
#include "ui/SoundBank.h"
#include "ui/SoundDecoder.h"
#include "ui/SoundOutput.h"
#include "ui/SoundPlayer.h"
#include "ui/SoundSamples.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMutex>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <sys/resource.h>

#include <memory>

// Registered so that DecodeEnd can be a QTest data column and be fetched with QFETCH in the
// decoder process test.
Q_DECLARE_METATYPE(DecodeEnd)

namespace {

// Samples that carry a text: one loud stereo frame per character, so that what reached the
// output can be read back, and no frame is taken for silence.
QByteArray samplesSaying(const QByteArray &text)
{
    // Each character becomes the level 1000 plus its code, written once for the left channel and
    // once for the right, so one character is one 4-byte frame; 'a' (97) gives 1097, twice.
    QByteArray pcm;
    for (char c : text) {
        char raw[2];
        qToLittleEndian(qint16(1000 + c), raw);
        pcm.append(raw, 2).append(raw, 2);
    }
    return pcm;
}

QString textOf(const QByteArray &pcm)
{
    QString text;
    // Only the left sample of each whole 4-byte frame is read back, minus the 1000 offset; a
    // trailing part-frame is dropped. This undoes samplesSaying, so "shipped:correct-1" comes back
    // unchanged.
    for (qsizetype i = 0; i + 4 <= pcm.size(); i += 4)
        text += QChar(qFromLittleEndian<qint16>(pcm.constData() + i) - 1000);
    return text;
}

// Stereo frames as the decoder writes them, each sample given as its level.
QByteArray frames(std::initializer_list<int> levels)
{
    // Every level fills both channels, so frames({9000}) is 4 bytes and a list of n levels is 4n
    // bytes.
    QByteArray pcm;
    for (int level : levels) {
        char raw[2];
        qToLittleEndian(qint16(level), raw);
        pcm.append(raw, 2).append(raw, 2);
    }
    return pcm;
}

// What reached an output, each sound as the text its samples carry.
struct OutputLog {
    // Guards played, because the player's outputs may be called from the player's own thread while
    // the test reads the list.
    QMutex mutex;
    QStringList played;
    bool stuck = false;  // the output never returns from being made
    // Acquired by the stuck test's output factory before it makes an output, which blocks the
    // factory; released only at that test's end.
    QSemaphore release;  // lets a stuck output go
};

class RecordingOutput : public PcmOutput {
public:
    explicit RecordingOutput(std::shared_ptr<OutputLog> log) : m_log(std::move(log)) {}
    void play(const QByteArray &pcm) override
    {
        const QMutexLocker lock(&m_log->mutex);
        m_log->played << textOf(pcm);
    }

private:
    // Shared ownership lets the log outlive an output that is still held by a player thread.
    std::shared_ptr<OutputLog> m_log;
};

// A decoder the test finishes by hand: each file's samples say what the file holds.
class FakeDecoder : public SoundDecoding {
public:
    void decode(const QByteArray &file, Done done) override
    {
        // The check fails the test if the code under test starts a second decode before the first
        // is finished, so every test using this fake also checks that only one decode runs at a
        // time.
        QVERIFY2(!m_done, "a second decode while one is under way");
        started << QString::fromLatin1(file);
        m_file = file;
        m_done = std::move(done);
    }
    bool finish(DecodeEnd end)
    {
        // Returns false when nothing is pending, which the bank test turns into a failure naming
        // the step.
        if (!m_done)
            return false;
        // The stored callback is cleared before it is called, so the callback may start the next
        // decode, as a retry does, without tripping the check in decode(). The samples are built
        // from m_file before the call, so a new file stored by that decode does not change them.
        std::exchange(m_done, {})(end, end == DecodeEnd::Decoded ? samplesSaying(m_file) : QByteArray());
        return true;
    }
    QStringList started;

private:
    QByteArray m_file;
    Done m_done;
};

Sound soundNamed(const QString &name)
{
    // A linear search of the sound table by name; an unknown name stops the whole run through
    // qFatal, so a typo in the test data cannot pass quietly.
    for (const content::SoundFile &row : content::kSoundFiles) {
        if (content::soundName(row.sound) == name)
            return row.sound;
    }
    qFatal("no sound is named %s", qPrintable(name));
}

QString soundFilePath(const QString &folder, const QString &name)
{
    return folder + content::kSoundFiles.at(content::soundIndex(soundNamed(name))).path.toString();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when the file opened and every byte was written; Truncate drops any longer earlier
    // contents.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}


// A script standing in for the decoder program, in dir.
QString decoderScript(const QTemporaryDir &dir, const QByteArray &body)
{
    QString path = dir.filePath(QStringLiteral("decoder.sh"));
    QFile script(path);
    // The script first drains its standard input to /dev/null, as the real decoder reads the file,
    // then runs the body. An empty path on failure is caught by the test's QVERIFY.
    if (!script.open(QIODevice::WriteOnly) || script.write("#!/bin/sh\ncat >/dev/null\n" + body + '\n') < 0)
        return {};
    // Made executable for its owner so that the decoder process can start it directly.
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    return path;
}

}  // namespace

class TestSoundPlayer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void withoutLeadingSilence_startsAtTheSoundProper_data();
    void withoutLeadingSilence_startsAtTheSoundProper();
    void unstamped_givesOnlyWholeSamplesOfTheseBytes_data();
    void unstamped_givesOnlyWholeSamplesOfTheseBytes();
    void bank_playsEachSoundOnceReady_data();
    void bank_playsEachSoundOnceReady();
    void decoderProcess_tellsHowTheDecoderEnded_data();
    void decoderProcess_tellsHowTheDecoderEnded();
    void player_playsOnItsThreadAndEndsWhileDecoding();
    void player_stuckOutputDoesNotHoldUpTheEnd();
    void output_withoutASoundServerSaysOneLineAtMost();
};

void TestSoundPlayer::withoutLeadingSilence_startsAtTheSoundProper_data()
{
    QTest::addColumn<QByteArray>("pcm");
    QTest::addColumn<QByteArray>("kept");
    QTest::newRow("digital silence first") << frames({0, 0, 0, 9000, 0, 5}) << frames({9000, 0, 5});
    // The peak here is 20000, so a hundredth is 200; the level 200 is not above that and is
    // dropped, while 201 is the first frame kept.
    QTest::newRow("faint echo below a hundredth of the peak")
        << frames({3, -80, 200, 201, 20000, 100}) << frames({201, 20000, 100});
    // The peak is 200, so a hundredth is only 2, yet 4 and -16 still go: a fixed floor of 16
    // applies too, and 17 is the first level kept.
    QTest::newRow("a quiet sound: the noise floor alone goes") << frames({4, -16, 17, 200}) << frames({17, 200});
    QTest::newRow("starting at once") << frames({-9000, 0}) << frames({-9000, 0});
    // The bytes 0x28 0x23 are 9000 in little-endian order, so only the second frame's right sample
    // is loud.
    QTest::newRow("the right channel alone starts the sound")  // frames (0, 0) and (0, 9000)
        << QByteArray("\0\0\0\0\0\0\x28\x23", 8) << QByteArray("\0\0\x28\x23", 4);
    QTest::newRow("nothing above the floor is no sound") << frames({0, 16, -16}) << QByteArray();
    QTest::newRow("nothing") << QByteArray() << QByteArray();
}

void TestSoundPlayer::withoutLeadingSilence_startsAtTheSoundProper()
{
    QFETCH(QByteArray, pcm);
    QFETCH(QByteArray, kept);
    QCOMPARE(withoutLeadingSilence(pcm), kept);
}

void TestSoundPlayer::unstamped_givesOnlyWholeSamplesOfTheseBytes_data()
{
    const QByteArray sound("the bytes of a sound file");
    const QByteArray pcm = frames({100, -200, 300});
    const QByteArray good = soundsamples::stamped(sound, pcm);
    // Each row copies the good file and replaces the single byte at the given offset, which falls
    // in the field that the row's name gives.
    const auto changed = [&](qsizetype at, char byte) { QByteArray b = good; b[at] = byte; return b; };
    QTest::addColumn<QByteArray>("samplesFile");
    QTest::addColumn<QByteArray>("soundFile");
    // A null QByteArray marks an expected refusal; the test compares has_value() with isNull(), so
    // a valid but empty result would need a non-null empty array.
    QTest::addColumn<QByteArray>("samples");  // null: refused
    QTest::newRow("made from these bytes") << good << sound << pcm;
    QTest::newRow("made from other bytes") << good << QByteArray("the bytes of a sound filE") << QByteArray();
    QTest::newRow("a foreign tag") << changed(0, 'X') << sound << QByteArray();
    QTest::newRow("another sample rate") << changed(8, char(0x23)) << sound << QByteArray();
    QTest::newRow("mono") << changed(12, 1) << sound << QByteArray();
    QTest::newRow("8-bit") << changed(14, 8) << sound << QByteArray();
    QTest::newRow("a damaged hash") << changed(47, char(good[47] ^ 1)) << sound << QByteArray();
    QTest::newRow("cut short by a byte") << good.chopped(1) << sound << QByteArray();
    QTest::newRow("a byte too many") << good + 'x' << sound << QByteArray();
    QTest::newRow("a length that is no whole frame")
        << soundsamples::stamped(sound, pcm.chopped(2)) << sound << QByteArray();
    QTest::newRow("no samples") << soundsamples::stamped(sound, {}) << sound << QByteArray();
    QTest::newRow("the stamp alone, cut") << good.left(soundsamples::kStampBytes - 1) << sound << QByteArray();
    QTest::newRow("empty") << QByteArray() << sound << QByteArray();
}

// A samples file is believed only when it is whole, in the game's format, and made from the
// very bytes the sound file holds: anything else would be noise, or the wrong sound.
void TestSoundPlayer::unstamped_givesOnlyWholeSamplesOfTheseBytes()
{
    QFETCH(QByteArray, samplesFile);
    QFETCH(QByteArray, soundFile);
    QFETCH(QByteArray, samples);
    const std::optional<QByteArray> got = soundsamples::unstamped(samplesFile, soundFile);
    QCOMPARE(got.has_value(), !samples.isNull());
    if (got)
        QCOMPARE(*got, samples);
}

void TestSoundPlayer::bank_playsEachSoundOnceReady_data()
{
    // Steps: "file:SOUND:TEXT" writes a sound file holding SOUND-TEXT, "ship:SOUND" the samples
    // file stamped for what it holds now (its samples say "shipped:" and the file), "damage:SOUND"
    // a samples file that is not whole, "prepare" and "play:SOUND" ask the bank, and "ok",
    // "nosound" and "fail" end the decode under way. Heard: what reached the output; decoded:
    // the files handed to the decoder, in order.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("heard");
    QTest::addColumn<QStringList>("decoded");
    QTest::newRow("shipped samples play at once, no decoder")
        << QStringList{"file:correct:1", "ship:correct", "play:correct", "play:correct"}
        << QStringList{"shipped:correct-1", "shipped:correct-1"} << QStringList{};
    QTest::newRow("ready later than asked for, a sound still plays")
        << QStringList{"file:wrong:1", "play:wrong", "ok"} << QStringList{"wrong-1"} << QStringList{"wrong-1"};
    QTest::newRow("made ready in advance in table order; the sound asked for goes ahead")
        << QStringList{"file:correct:1", "file:complete:1", "file:wrong:1", "prepare", "play:wrong", "ok", "ok", "ok",
                       "play:complete"}
        << QStringList{"wrong-1", "complete-1"} << QStringList{"correct-1", "wrong-1", "complete-1"};
    QTest::newRow("asked for while decoded in advance: that decode is waited for, not repeated")
        << QStringList{"file:correct:1", "prepare", "play:correct", "ok"} << QStringList{"correct-1"}
        << QStringList{"correct-1"};
    QTest::newRow("the latest request wins over one still being decoded")
        << QStringList{"file:correct:1", "file:wrong:1", "play:correct", "play:wrong", "ok", "ok"}
        << QStringList{"wrong-1"} << QStringList{"correct-1", "wrong-1"};
    // The shipped samples of wrong play at once; the later "ok" ends the decode of correct, which
    // is not heard because a later request already won.
    QTest::newRow("a ready sound asked for later wins, and the earlier stays silent")
        << QStringList{"file:correct:1", "file:wrong:1", "ship:wrong", "play:correct", "play:wrong", "ok"}
        << QStringList{"shipped:wrong-1"} << QStringList{"correct-1"};
    QTest::newRow("a replaced file is decoded afresh; its old samples file no longer counts")
        << QStringList{"file:correct:1", "ship:correct", "play:correct", "file:correct:2", "play:correct", "ok"}
        << QStringList{"shipped:correct-1", "correct-2"} << QStringList{"correct-2"};
    QTest::newRow("a file changed while decoded is not heard as the new one")
        << QStringList{"file:correct:1", "play:correct", "file:correct:2", "play:correct", "ok", "ok"}
        << QStringList{"correct-2"} << QStringList{"correct-1", "correct-2"};
    QTest::newRow("a damaged samples file is decoded from the sound")
        << QStringList{"file:complete:1", "damage:complete", "play:complete", "ok"} << QStringList{"complete-1"}
        << QStringList{"complete-1"};
    QTest::newRow("a failed decode of a sound asked for is tried again at once")
        << QStringList{"file:correct:1", "play:correct", "fail", "ok", "play:correct"}
        << QStringList{"correct-1", "correct-1"} << QStringList{"correct-1", "correct-1"};
    QTest::newRow("a failed decode made in advance is tried again at the next request")
        << QStringList{"file:correct:1", "prepare", "fail", "play:correct", "ok"} << QStringList{"correct-1"}
        << QStringList{"correct-1", "correct-1"};
    QTest::newRow("a later request stops the retries of the earlier sound")
        << QStringList{"file:correct:1", "file:wrong:1", "play:correct", "play:wrong", "fail", "ok"}
        << QStringList{"wrong-1"} << QStringList{"correct-1", "wrong-1"};
    // Three failed decodes of the first bytes each appear in decoded; the fourth play starts none.
    // Writing new bytes resets the count, so correct-2 fails once and then decodes.
    QTest::newRow("a file that keeps failing costs nothing after its third try; new bytes get three more")
        << QStringList{"file:correct:1", "play:correct", "fail", "play:correct", "fail", "play:correct", "fail",
                       "play:correct", "file:correct:2", "play:correct", "fail", "play:correct", "ok"}
        << QStringList{"correct-2"} << QStringList{"correct-1", "correct-1", "correct-1", "correct-2", "correct-2"};
    QTest::newRow("a file with no sound in it is not tried again")
        << QStringList{"file:wrong:1", "play:wrong", "nosound", "play:wrong"} << QStringList{}
        << QStringList{"wrong-1"};
    QTest::newRow("a file that appears after the start is heard")
        << QStringList{"play:wrong", "file:wrong:1", "play:wrong", "ok"} << QStringList{"wrong-1"}
        << QStringList{"wrong-1"};
}

void TestSoundPlayer::bank_playsEachSoundOnceReady()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, heard);
    QFETCH(QStringList, decoded);
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("sounds"))));
    auto log = std::make_shared<OutputLog>();
    RecordingOutput output(log);
    FakeDecoder decoder;
    SoundBank bank(dir.path(), output, decoder);
    for (const QString &step : steps) {
        const QStringList part = step.split(u':');
        // Steps with no sound name get an empty path; opening it fails, so holds is empty.
        const QString path = part.size() > 1 ? soundFilePath(dir.path(), part[1]) : QString();
        QFile sound(path);
        // The sound file is read before the step runs, so "ship" and "damage" stamp the samples
        // for what the file held at that moment.
        const QByteArray holds = sound.open(QIODevice::ReadOnly) ? sound.readAll() : QByteArray();
        if (part[0] == QLatin1String("file")) {
            QVERIFY(writeFile(path, (part[1] + u'-' + part[2]).toLatin1()));
        } else if (part[0] == QLatin1String("ship")) {
            QVERIFY(writeFile(soundsamples::stampedPath(path),
                              soundsamples::stamped(holds, samplesSaying("shipped:" + holds))));
        } else if (part[0] == QLatin1String("damage")) {
            QVERIFY(writeFile(soundsamples::stampedPath(path),
                              soundsamples::stamped(holds, samplesSaying("shipped:" + holds)).chopped(4)));
        } else if (part[0] == QLatin1String("prepare")) {
            bank.prepare();
        } else if (part[0] == QLatin1String("play")) {
            bank.play(soundNamed(part[1]));
        } else {
            // Any step word other than "ok" or "nosound" ends the decode as Failed; the rows use
            // "fail".
            const DecodeEnd end = part[0] == QLatin1String("ok")        ? DecodeEnd::Decoded
                                : part[0] == QLatin1String("nosound") ? DecodeEnd::NoSound
                                                                      : DecodeEnd::Failed;
            QVERIFY2(decoder.finish(end), qPrintable(step + QStringLiteral(": no decode under way")));
        }
    }
    QCOMPARE(log->played, heard);
    QCOMPARE(decoder.started, decoded);
}

void TestSoundPlayer::decoderProcess_tellsHowTheDecoderEnded_data()
{
    QTest::addColumn<QByteArray>("script");  // empty: no decoder program there
    QTest::addColumn<DecodeEnd>("end");
    QTest::addColumn<QByteArray>("pcm");
    // Status 0 with output is Decoded; status 1 is NoSound; any other status, a signal, or a
    // program that cannot start is Failed.
    QTest::newRow("samples and status 0") << QByteArray("printf abcd") << DecodeEnd::Decoded << QByteArray("abcd");
    QTest::newRow("status 1: no sound in the file") << QByteArray("exit 1") << DecodeEnd::NoSound << QByteArray();
    QTest::newRow("status 2: no answer in time") << QByteArray("exit 2") << DecodeEnd::Failed << QByteArray();
    QTest::newRow("crashed") << QByteArray("kill -SEGV $$") << DecodeEnd::Failed << QByteArray();
    QTest::newRow("killed") << QByteArray("kill -KILL $$") << DecodeEnd::Failed << QByteArray();
    QTest::newRow("no decoder program") << QByteArray() << DecodeEnd::Failed << QByteArray();
    // A drop may wait for it: it runs at the game's own priority, not starved by a busy machine.
    QTest::newRow("at the game's priority") << QByteArray("printf %s \"$(nice)\"") << DecodeEnd::Decoded
                                            << QByteArray::number(getpriority(PRIO_PROCESS, 0));
}

void TestSoundPlayer::decoderProcess_tellsHowTheDecoderEnded()
{
    QFETCH(QByteArray, script);
    QFETCH(DecodeEnd, end);
    QFETCH(QByteArray, pcm);
    QTemporaryDir dir;
    // No script is written for the empty row, so the program path names a file that does not
    // exist.
    const QString program = script.isEmpty() ? dir.filePath(QStringLiteral("none")) : decoderScript(dir, script);
    QVERIFY(!program.isEmpty());
    DecoderProcess decoder(program);
    std::optional<DecodeEnd> ended;
    QByteArray got;
    decoder.decode(QByteArray("some sound"), [&](DecodeEnd how, const QByteArray &samples) {
        // Fails if the callback is ever called twice for one decode.
        QVERIFY(!ended);
        ended = how;
        got = samples;
    });
    // Checked straight after decode() returns, so a callback made synchronously inside decode() is
    // caught; the later wait runs the event loop until the ending arrives, for up to 10 seconds.
    QVERIFY(!ended);  // never from within decode()
    QTRY_VERIFY_WITH_TIMEOUT(ended.has_value(), 10000);
    QCOMPARE(*ended, end);
    QCOMPARE(got, pcm);
}

// The player on its own thread: the shipped samples reach the output; and the game may end
// while a replaced sound is still being decoded, at any moment: the decoder goes with it.
void TestSoundPlayer::player_playsOnItsThreadAndEndsWhileDecoding()
{
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("sounds"))));
    // The real decoder binary is linked to where the player looks for it, so the wrong sound is
    // decoded by the real program.
    QVERIFY(QFile::link(QStringLiteral(MAPVALE_SOUND_DECODER), sounddecoder::programPath(dir.path())));
    const QString correct = soundFilePath(dir.path(), QStringLiteral("correct"));
    QVERIFY(writeFile(correct, "correct"));
    // The correct sound comes with stamped samples that say "ready", so playing it needs no
    // decoder and the log shows "ready".
    QVERIFY(writeFile(soundsamples::stampedPath(correct), soundsamples::stamped("correct", samplesSaying("ready"))));
    QFile wave(QStringLiteral(MAPVALE_ASSETS_DIR "/sounds/wrong.wma"));
    QVERIFY(wave.open(QIODevice::ReadOnly));
    // The shipped asset's bytes have no samples file here, so playing wrong always starts a real
    // decode.
    QVERIFY(writeFile(soundFilePath(dir.path(), QStringLiteral("wrong")), wave.readAll()));
    auto log = std::make_shared<OutputLog>();
    const auto recording = [log] { return std::make_unique<RecordingOutput>(log); };
    {
        GameSoundPlayer sound(dir.path(), recording);
        sound.play(Sound::Correct);
        QTRY_COMPARE_WITH_TIMEOUT(log->played, QStringList{"ready"}, 10000);
    }
    // Each round stops the player after one pass of the event loop, while the decode of wrong may
    // be at a different stage each time; threadLeftBehind() false means the player's thread ended
    // within stop().
    for (int round = 0; round < 4; ++round) {
        GameSoundPlayer sound(dir.path(), recording);
        sound.play(Sound::Wrong);
        QCoreApplication::processEvents();
        sound.stop();
        QVERIFY(!sound.threadLeftBehind());
    }
}

// A sound back end that never answers: the player is gone within its deadline all the same,
// and says its thread was left behind, so the program ends without waiting for it.
void TestSoundPlayer::player_stuckOutputDoesNotHoldUpTheEnd()
{
    auto log = std::make_shared<OutputLog>();
    QElapsedTimer clock;
    {
        GameSoundPlayer sound(QStringLiteral("/nowhere"), [log]() -> std::unique_ptr<PcmOutput> {
            // Blocks on the semaphore, so the output is never made and the player's thread stays
            // stuck until the release at the end.
            log->release.acquire();
            return std::make_unique<RecordingOutput>(log);
        });
        sound.play(Sound::Correct);
        clock.start();
        sound.stop();
        // stop() must give up on the stuck thread and report it as left behind; the timer started
        // before stop() checks that this took under two seconds.
        QVERIFY(sound.threadLeftBehind());
    }
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    // Lets the blocked factory return so that the abandoned thread can end before the process
    // exits.
    log->release.release();  // the thread may end now
}

namespace {
// Counts the messages that reach the console.
int g_messages = 0;
// Holds the handler that was installed before, so that counted messages still reach the console
// through it.
QtMessageHandler g_console = nullptr;
void countMessages(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    ++g_messages;
    g_console(type, context, text);
}
}  // namespace

void TestSoundPlayer::initTestCase()
{
    // Installed once for the whole test case; the last test resets the counter before it counts.
    g_console = qInstallMessageHandler(countMessages);
}

// No sound server: every sound is silent, and the console hears of it once, however often the
// output looks for the server again.
void TestSoundPlayer::output_withoutASoundServerSaysOneLineAtMost()
{
    QTemporaryDir dir;
    // The server address points at a path in an empty temporary folder, where no server listens,
    // and the client configuration is emptied so that no other server is found.
    qputenv("PULSE_SERVER", QFile::encodeName(dir.filePath(QStringLiteral("no-server"))));
    qputenv("PULSE_CLIENTCONFIG", "/dev/null");
    g_messages = 0;
    {
        std::unique_ptr<PcmOutput> output = openSoundServerOutput();
        // Waits for the one message saying the server is missing; the loop below then keeps
        // playing and waking the output for 2.5 seconds at 50 ms steps.
        QTRY_COMPARE_WITH_TIMEOUT(g_messages, 1, 10000);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 2500) {  // long enough for two more looks for the server
            output->play(frames({9000, 9000}));
            output->wake();
            QTest::qWait(50);
        }
    }
    // Compared after the output is destroyed at the end of the block, so a message written during
    // its teardown would also be counted.
    QCOMPARE(g_messages, 1);
}

QTEST_MAIN(TestSoundPlayer)
#include "tst_soundplayer.moc"
