#include "ServerOutput.h"

#include <QtGlobal>

#include <pulse/channelmap.h>
#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/mainloop.h>
#include <pulse/operation.h>
#include <pulse/proplist.h>
#include <pulse/rtclock.h>
#include <pulse/sample.h>
#include <pulse/stream.h>
#include <pulse/timeval.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <mutex>
#include <string>
#include <utility>

namespace plumo {

namespace {

constexpr char kStreamName[] = "game sound";
// The server is asked to buffer about this much, so that a cut is heard at
// once.
constexpr pa_usec_t kBufferTime = 60 * PA_USEC_PER_MSEC;
// The longest the server may take over one step (connecting, opening the
// stream, making room for more, draining) before the sound is given up.
constexpr pa_usec_t kServerPatience = 3 * PA_USEC_PER_SEC;
// The longest one wait lasts before Stop is asked again.
constexpr pa_usec_t kPollSlice = 20 * PA_USEC_PER_MSEC;

pa_sample_format_t SampleFormat(TSampleType Type) {
  switch (Type) {
    case TSampleType::UInt8: return PA_SAMPLE_U8;
    case TSampleType::Int16: return PA_SAMPLE_S16LE;
    case TSampleType::Int32: return PA_SAMPLE_S32LE;
    case TSampleType::Float: return PA_SAMPLE_FLOAT32LE;
  }
  return PA_SAMPLE_INVALID;
}

// The server's name for each speaker of a wave file (see kWaveSpeakers).
constexpr pa_channel_position_t kServerSpeakers[] = {
    PA_CHANNEL_POSITION_FRONT_LEFT,      PA_CHANNEL_POSITION_FRONT_RIGHT,
    PA_CHANNEL_POSITION_FRONT_CENTER,    PA_CHANNEL_POSITION_LFE,
    PA_CHANNEL_POSITION_REAR_LEFT,       PA_CHANNEL_POSITION_REAR_RIGHT,
    PA_CHANNEL_POSITION_FRONT_LEFT_OF_CENTER,
    PA_CHANNEL_POSITION_FRONT_RIGHT_OF_CENTER,
    PA_CHANNEL_POSITION_REAR_CENTER,     PA_CHANNEL_POSITION_SIDE_LEFT,
    PA_CHANNEL_POSITION_SIDE_RIGHT,      PA_CHANNEL_POSITION_TOP_CENTER,
    PA_CHANNEL_POSITION_TOP_FRONT_LEFT,  PA_CHANNEL_POSITION_TOP_FRONT_CENTER,
    PA_CHANNEL_POSITION_TOP_FRONT_RIGHT, PA_CHANNEL_POSITION_TOP_REAR_LEFT,
    PA_CHANNEL_POSITION_TOP_REAR_CENTER, PA_CHANNEL_POSITION_TOP_REAR_RIGHT,
};
static_assert(std::size(kServerSpeakers) == kWaveSpeakers);
// Every sound the wave reader gives can be taken as it is.
static_assert(kMaxWaveSampleRate <= PA_RATE_MAX && kMaxWaveChannels <= PA_CHANNELS_MAX);

// Which speaker each channel is for. The server's default maps stop at six
// channels, and do not follow a wave file's order; one channel goes to all
// speakers.
pa_channel_map ChannelMap(const TWaveSound& Sound) {
  pa_channel_map Map;
  pa_channel_map_init(&Map);
  if (Sound.Channels == 1) return *pa_channel_map_init_mono(&Map);
  for (int Speaker = 0; Speaker < kWaveSpeakers && Map.channels < Sound.Channels; ++Speaker)
    if (Sound.Speakers & 1u << Speaker) Map.map[Map.channels++] = kServerSpeakers[Speaker];
  return Map;
}

// The first trouble with the server is told once, as one line on standard
// error; after that the sound call is simply silent, as it reports nothing.
void TellOnce(const std::string& Reason) {
  static std::once_flag Told;
  std::call_once(Told, [&Reason] { qWarning("plumo: no sound: %s", Reason.c_str()); });
}

void TellUnreachable(pa_context* Context) {
  TellOnce(std::string("cannot reach the sound server (") + pa_strerror(pa_context_errno(Context)) + ")");
}

void TellRefused(pa_context* Context) {
  TellOnce(std::string("the sound server refused the sound (") + pa_strerror(pa_context_errno(Context)) + ")");
}

struct TContextCloser {
  void operator()(pa_context* Context) const {
    pa_context_disconnect(Context);
    pa_context_unref(Context);
  }
};
struct TStreamCloser {
  void operator()(pa_stream* Stream) const {
    pa_stream_disconnect(Stream);
    pa_stream_unref(Stream);
  }
};
struct TProplistFree {
  void operator()(pa_proplist* List) const { pa_proplist_free(List); }
};
using TContext = std::unique_ptr<pa_context, TContextCloser>;
using TStream = std::unique_ptr<pa_stream, TStreamCloser>;
using TProplist = std::unique_ptr<pa_proplist, TProplistFree>;

class TServerOutput final : public TAudioSink {
public:
  explicit TServerOutput(TStreamIdentity Identity) : FIdentity(std::move(Identity)), FLoop(pa_mainloop_new()) {}
  ~TServerOutput() override {
    if (FLoop) pa_mainloop_free(FLoop);
  }

  TServerOutput(const TServerOutput&) = delete;
  TServerOutput& operator=(const TServerOutput&) = delete;

  // One connection and one stream for each sound, closed afterwards, so
  // that nothing stays connected (or wakes up) between sounds.
  void Play(const TWaveSound& Sound, const std::function<bool()>& Stop) override {
    if (!FLoop) return;
    FPlaying = true;
    PlayOn(Sound, Stop);
    FPlaying = false;
  }

  // Only a loop that runs needs waking; Play asks Stop before it first waits.
  void Wake() override {
    if (FPlaying) pa_mainloop_wakeup(FLoop);
  }

private:
  enum class TWait { Done, Stopped, TimedOut, Failed };

  // Runs the loop until Done() holds, Stop() holds, or the server took
  // longer than kServerPatience.
  TWait RunUntil(const std::function<bool()>& Done, const std::function<bool()>& Stop) {
    const pa_usec_t Deadline = pa_rtclock_now() + kServerPatience;
    for (;;) {
      if (Done()) return TWait::Done;
      if (Stop()) return TWait::Stopped;
      const pa_usec_t Now = pa_rtclock_now();
      if (Now >= Deadline) return TWait::TimedOut;
      // A wake-up just before the poll can be missed; the slice bounds how
      // late Stop is asked again then.
      const int Timeout = static_cast<int>(std::min(kPollSlice, Deadline - Now));
      if (pa_mainloop_prepare(FLoop, Timeout) < 0 || pa_mainloop_poll(FLoop) < 0 || pa_mainloop_dispatch(FLoop) < 0)
        return TWait::Failed;
    }
  }

  // Waits as RunUntil does; false when the sound is to be given up.
  bool Await(const std::function<bool()>& Done, const std::function<bool()>& Stop) {
    const TWait Result = RunUntil(Done, Stop);
    if (Result == TWait::TimedOut) TellOnce("the sound server does not answer");
    return Result == TWait::Done;
  }

  TContext Connect(const std::function<bool()>& Stop) {
    const TProplist Properties(pa_proplist_new());
    pa_proplist_sets(Properties.get(), PA_PROP_APPLICATION_NAME, FIdentity.Name.c_str());
    if (!FIdentity.Id.empty()) {
      pa_proplist_sets(Properties.get(), PA_PROP_APPLICATION_ID, FIdentity.Id.c_str());
      pa_proplist_sets(Properties.get(), PA_PROP_APPLICATION_ICON_NAME, FIdentity.Id.c_str());
    }
    TContext Context(
        pa_context_new_with_proplist(pa_mainloop_get_api(FLoop), FIdentity.Name.c_str(), Properties.get()));
    if (!Context) return nullptr;
    pa_context* const Raw = Context.get();
    // Starting a server would wait for it in here; a game leaves that to
    // the desktop.
    if (pa_context_connect(Raw, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
      TellUnreachable(Raw);
      return nullptr;
    }
    const auto Settled = [Raw] {
      const pa_context_state_t State = pa_context_get_state(Raw);
      return State == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(State);
    };
    if (!Await(Settled, Stop)) return nullptr;
    if (pa_context_get_state(Raw) != PA_CONTEXT_READY) {
      TellUnreachable(Raw);
      return nullptr;
    }
    return Context;
  }

  void PlayOn(const TWaveSound& Sound, const std::function<bool()>& Stop) {
    const pa_sample_spec Format{SampleFormat(Sound.Type), static_cast<std::uint32_t>(Sound.SampleRate),
                                static_cast<std::uint8_t>(std::clamp(Sound.Channels, 0, 255))};
    const pa_channel_map Map = ChannelMap(Sound);
    if (Sound.Channels > static_cast<int>(PA_CHANNELS_MAX) || !pa_sample_spec_valid(&Format) ||
        !pa_channel_map_compatible(&Map, &Format)) {
      TellOnce("the sound server takes no sound of " + std::to_string(Sound.Channels) + " channels at " +
               std::to_string(Sound.SampleRate) + " Hz");
      return;
    }
    const std::size_t Frame = pa_frame_size(&Format);

    const TContext Context = Connect(Stop);
    if (!Context) return;
    const TProplist Properties(pa_proplist_new());
    pa_proplist_sets(Properties.get(), PA_PROP_MEDIA_ROLE, kStreamMediaRole);
    const TStream Stream(pa_stream_new_with_proplist(Context.get(), kStreamName, &Format, &Map, Properties.get()));
    if (!Stream) {
      TellRefused(Context.get());
      return;
    }
    pa_stream* const Raw = Stream.get();
    pa_buffer_attr Buffer;
    Buffer.maxlength = static_cast<std::uint32_t>(-1);
    Buffer.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(kBufferTime, &Format));
    Buffer.prebuf = static_cast<std::uint32_t>(-1);
    Buffer.minreq = static_cast<std::uint32_t>(-1);
    Buffer.fragsize = static_cast<std::uint32_t>(-1);
    if (pa_stream_connect_playback(Raw, nullptr, &Buffer, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0) return;
    const auto Ready = [Raw] { return pa_stream_get_state(Raw) == PA_STREAM_READY; };
    const auto Settled = [Raw] {
      const pa_stream_state_t State = pa_stream_get_state(Raw);
      return State == PA_STREAM_READY || !PA_STREAM_IS_GOOD(State);
    };
    if (!Await(Settled, Stop)) return;
    if (!Ready()) {
      TellRefused(Context.get());
      return;
    }

    // Written as fast as the server makes room; a cut (a new sound, the end)
    // closes the stream at once, which silences what it still holds.
    const auto HasRoom = [&] { return !Ready() || pa_stream_writable_size(Raw) >= Frame; };
    for (std::size_t At = 0; At < Sound.Samples.size();) {
      if (!Await(HasRoom, Stop) || !Ready()) return;
      const std::size_t Size = std::min(pa_stream_writable_size(Raw), Sound.Samples.size() - At) / Frame * Frame;
      if (pa_stream_write(Raw, Sound.Samples.data() + At, Size, nullptr, 0, PA_SEEK_RELATIVE) < 0) return;
      At += Size;
    }

    bool Drained = false;
    pa_operation* const Drain = pa_stream_drain(
        Raw, [](pa_stream*, int, void* Flag) { *static_cast<bool*>(Flag) = true; }, &Drained);
    if (!Drain) return;
    Await([&] { return Drained || !Ready(); }, Stop);
    // Its callback must not come after this sound.
    if (pa_operation_get_state(Drain) == PA_OPERATION_RUNNING) pa_operation_cancel(Drain);
    pa_operation_unref(Drain);
  }

  const TStreamIdentity FIdentity;
  pa_mainloop* const FLoop;
  std::atomic<bool> FPlaying = false;
};

}  // namespace

std::unique_ptr<TAudioSink> MakeServerOutput(TStreamIdentity Identity) {
  return std::make_unique<TServerOutput>(std::move(Identity));
}

}  // namespace plumo
