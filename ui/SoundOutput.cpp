#include "ui/SoundOutput.h"

#include "content/Publisher.h"
#include "ui/SoundSamples.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QtEndian>
#include <QtGlobal>

#include <pulse/pulseaudio.h>

#include <algorithm>

namespace {

// The sound level of the game, of 0 to 100.
constexpr int kSoundVolume = 37;
// The stream holds this much ahead of what is heard: enough to ride out a busy moment of the
// machine, small enough that a cut-off sound is never heard for long.
constexpr int kStreamAheadMs = 50;
// The stream is paused once it has been quiet this long.
constexpr int kPauseAfterMs = 5000;
// A lost server is looked for at most this often.
constexpr int kReconnectEveryMs = 1000;

constexpr pa_sample_spec kSpec{PA_SAMPLE_S16LE, soundsamples::kSampleRate, soundsamples::kChannels};

QByteArray atGameVolume(const QByteArray &pcm)
{
    QByteArray out(pcm.size() / 2 * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < out.size(); i += 2) {
        const int level = qFromLittleEndian<qint16>(pcm.constData() + i);
        qToLittleEndian(qint16(level * kSoundVolume / 100), out.data() + i);
    }
    return out;
}

void done(pa_operation *operation)
{
    if (operation)
        pa_operation_unref(operation);
}

class PulseOutput : public QObject, public PcmOutput {
public:
    PulseOutput() : m_loop(pa_threaded_mainloop_new())
    {
        m_quiet.setSingleShot(true);
        connect(&m_quiet, &QTimer::timeout, this, [this] { Locked lock(m_loop); pause(); });
        if (!m_loop || pa_threaded_mainloop_start(m_loop) < 0) {
            qWarning("mapvale: no sound: the sound server's client library did not start");
            return;
        }
        Locked lock(m_loop);
        connectToServer();
    }

    ~PulseOutput() override
    {
        if (!m_loop)
            return;
        {
            Locked lock(m_loop);
            disconnectFromServer();
        }
        pa_threaded_mainloop_stop(m_loop);
        pa_threaded_mainloop_free(m_loop);
    }

    void play(const QByteArray &pcm) override
    {
        if (!m_loop)
            return;
        m_quiet.start(int(qint64(pcm.size()) * 1000 / soundsamples::bytesForMs(1000)) + kPauseAfterMs);
        Locked lock(m_loop);
        m_pcm = atGameVolume(pcm);
        m_written = 0;
        if (m_streamReady) {
            startSound();
            return;
        }
        reconnectIfDue();  // the sound plays once the stream is there
        if (m_lost)
            m_pcm.clear();  // no server, and too soon to look again: this sound is not heard
    }

    void wake() override
    {
        if (!m_loop)
            return;
        Locked lock(m_loop);
        if (!m_streamReady) {
            reconnectIfDue();
        } else if (m_paused) {
            done(pa_stream_cork(m_stream, 0, nullptr, nullptr));
            m_paused = false;
            m_quiet.start(kPauseAfterMs);
        }
    }

private:
    struct Locked {
        explicit Locked(pa_threaded_mainloop *loop) : loop(loop) { pa_threaded_mainloop_lock(loop); }
        ~Locked() { pa_threaded_mainloop_unlock(loop); }
        Locked(const Locked &) = delete;
        Locked &operator=(const Locked &) = delete;
        pa_threaded_mainloop *loop;
    };

    // Everything below runs with the connection's thread locked: called from play() and
    // wake(), or by that thread itself.

    void reconnectIfDue()
    {
        if (!m_lost || m_lastConnect.elapsed() < kReconnectEveryMs)
            return;
        disconnectFromServer();
        connectToServer();
    }

    void connectToServer()
    {
        m_lastConnect.start();
        pa_proplist *props = pa_proplist_new();
        pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Mapvale");
        pa_proplist_sets(props, PA_PROP_APPLICATION_ID, content::kDesktopId);
        pa_proplist_sets(props, PA_PROP_APPLICATION_ICON_NAME, content::kDesktopId);
        pa_proplist_sets(props, PA_PROP_APPLICATION_VERSION, content::kVersion);
        m_context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(m_loop), "Mapvale", props);
        pa_proplist_free(props);
        if (!m_context) {
            lost();
            return;
        }
        pa_context_set_state_callback(m_context, &PulseOutput::contextChanged, this);
        if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            lost();
    }

    void disconnectFromServer()
    {
        if (m_stream) {
            pa_stream_set_state_callback(m_stream, nullptr, nullptr);
            pa_stream_set_write_callback(m_stream, nullptr, nullptr);
            pa_stream_disconnect(m_stream);
            pa_stream_unref(m_stream);
            m_stream = nullptr;
        }
        if (m_context) {
            pa_context_set_state_callback(m_context, nullptr, nullptr);
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
            m_context = nullptr;
        }
        m_streamReady = false;
        m_paused = false;
        m_lost = false;
    }

    // The sound being written, or waiting for the stream, is dropped with the server: a drop
    // made while no server answers is never heard late, when a later press finds one again.
    void lost()
    {
        m_streamReady = false;
        m_lost = true;
        m_pcm.clear();
        m_written = 0;
        if (!m_saidLost) {
            m_saidLost = true;
            qWarning("mapvale: no sound server; the game goes on without sound until one is there");
        }
    }

    void openStream()
    {
        pa_proplist *props = pa_proplist_new();
        pa_proplist_sets(props, PA_PROP_MEDIA_ROLE, "game");
        pa_proplist_sets(props, PA_PROP_MEDIA_NAME, "Game sounds");
        m_stream = pa_stream_new_with_proplist(m_context, "Game sounds", &kSpec, nullptr, props);
        pa_proplist_free(props);
        if (!m_stream) {
            lost();
            return;
        }
        pa_stream_set_state_callback(m_stream, &PulseOutput::streamChanged, this);
        pa_stream_set_write_callback(m_stream, &PulseOutput::streamWants, this);
        pa_buffer_attr attr{};
        attr.maxlength = uint32_t(-1);
        attr.tlength = uint32_t(soundsamples::bytesForMs(kStreamAheadMs));
        attr.prebuf = uint32_t(-1);
        attr.minreq = uint32_t(-1);
        attr.fragsize = uint32_t(-1);
        if (pa_stream_connect_playback(m_stream, nullptr, &attr, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0)
            lost();
    }

    // A new sound: what the server holds of the last one is dropped, the new one written and
    // started at once, without waiting for the stream's buffer to fill.
    void startSound()
    {
        if (m_paused) {
            done(pa_stream_cork(m_stream, 0, nullptr, nullptr));
            m_paused = false;
        }
        done(pa_stream_flush(m_stream, nullptr, nullptr));
        write(std::max(pa_stream_writable_size(m_stream), size_t(soundsamples::bytesForMs(kStreamAheadMs))));
        done(pa_stream_trigger(m_stream, nullptr, nullptr));
    }

    void write(size_t room)
    {
        const size_t left = size_t(m_pcm.size() - m_written);
        const size_t bytes = std::min(room, left);
        if (bytes == 0 || room == size_t(-1))
            return;
        if (pa_stream_write(m_stream, m_pcm.constData() + m_written, bytes, nullptr, 0, PA_SEEK_RELATIVE) == 0)
            m_written += qsizetype(bytes);
    }

    void pause()
    {
        if (m_streamReady && !m_paused) {
            done(pa_stream_cork(m_stream, 1, nullptr, nullptr));
            m_paused = true;
        }
    }

    static void contextChanged(pa_context *context, void *self)
    {
        auto *out = static_cast<PulseOutput *>(self);
        switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY:
            out->m_saidLost = false;
            out->openStream();
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            out->lost();
            break;
        default:
            break;
        }
    }

    static void streamChanged(pa_stream *stream, void *self)
    {
        auto *out = static_cast<PulseOutput *>(self);
        switch (pa_stream_get_state(stream)) {
        case PA_STREAM_READY:
            out->m_streamReady = true;
            if (out->m_written < out->m_pcm.size())
                out->startSound();  // asked for while the stream was on its way
            break;
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED:
            out->lost();
            break;
        default:
            break;
        }
    }

    static void streamWants(pa_stream *, size_t bytes, void *self)
    {
        static_cast<PulseOutput *>(self)->write(bytes);
    }

    pa_threaded_mainloop *m_loop;
    QTimer m_quiet;  // pauses the stream; lives on the owner's thread
    // Shared with the connection's thread, under its lock:
    pa_context *m_context = nullptr;
    pa_stream *m_stream = nullptr;
    bool m_streamReady = false;
    bool m_paused = false;
    bool m_lost = false;
    bool m_saidLost = false;
    QElapsedTimer m_lastConnect;
    QByteArray m_pcm;  // the sound being written, at the game's volume
    qsizetype m_written = 0;
};

}  // namespace

std::unique_ptr<PcmOutput> openSoundServerOutput()
{
    return std::make_unique<PulseOutput>();
}
