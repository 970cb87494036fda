#include "platform/audio/AudioBackend.h"

namespace ah {

namespace {
// Never destroyed: scenes that outlive main() (a fuzzer's or a test's shared engine) still stop
// their sounds while the process's statics are torn down, and must find a backend then.
std::unique_ptr<AudioBackend>& Slot() {
    static auto* backend = new std::unique_ptr<AudioBackend>(std::make_unique<NullAudioBackend>());
    return *backend;
}
}  // namespace

AudioBackend& AudioBackend::Current() {
    return *Slot();
}

void AudioBackend::Install(std::unique_ptr<AudioBackend> backend) {
    Slot() = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

}  // namespace ah
