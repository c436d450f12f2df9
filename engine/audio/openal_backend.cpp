/*
 * Plays clips on a pool of OpenAL sources created once in open(). start() claims a free source,
 * attaches the clip's shared buffer and returns a voice id, which update(), seek() and stop() turn
 * back into the source through voice(). A source stays claimed until stop() is called, even when
 * its clip has played to the end. The destructor releases sources, buffers, context and device in
 * that order.
 */
#include "engine/audio/openal_backend.hpp"

#include <AL/al.h>
#include <AL/alc.h>

namespace eng {

Result<std::unique_ptr<OpenAlBackend>> OpenAlBackend::open(int voices) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return Status::Error("OpenAL: no output device");
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        // No backend object exists yet, so context and device are released by hand. Once b owns
        // them below, its destructor does this on any early return.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return Status::Error("OpenAL: cannot create a context");
    }
    std::unique_ptr<OpenAlBackend> b(new OpenAlBackend());
    b->device_ = device;
    b->context_ = context;
    // Attenuation is computed by the audio system; OpenAL only pans.
    alDistanceModel(AL_NONE);
    for (int i = 0; i < voices; ++i) {
        ALuint s = 0;
        alGenSources(1, &s);
        // Running out of sources is not an error: the pool keeps those already created, and
        // maxVoices() reports the real number.
        if (alGetError() != AL_NO_ERROR) break;
        // Positions are read relative to the listener, so the listener itself never has to be
        // moved.
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        b->sources_.push_back({s});
    }
    if (b->sources_.empty()) return Status::Error("OpenAL: no sources available");
    return b;
}

OpenAlBackend::~OpenAlBackend() {
    // Sources go before buffers because OpenAL refuses to delete a buffer that is still attached
    // to a source.
    for (Voice& v : sources_) {
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
    }
    for (auto& [clip, buffer] : buffers_)
        alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

unsigned OpenAlBackend::bufferFor(const AudioClip& clip) {
    // The clip's address is the key, so a clip must stay alive and in place while this backend may
    // play it. The samples are uploaded on first use and reused by every later voice.
    auto it = buffers_.find(&clip);
    if (it != buffers_.end()) return it->second;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    ALenum format = clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer, format, clip.samples.data(), ALsizei(clip.samples.size() * 2),
                 clip.sampleRate);
    buffers_[&clip] = buffer;
    return buffer;
}

OpenAlBackend::Voice* OpenAlBackend::voice(VoiceId id) {
    // Ids are the pool index plus one, leaving 0 for "no voice". They name slots, so after stop()
    // the same id can be given to another sound and the old holder must drop it.
    if (id == 0 || id > sources_.size() || !sources_[id - 1].busy) return nullptr;
    return &sources_[id - 1];
}

VoiceId OpenAlBackend::start(const AudioClip& clip, double offset, bool loop,
                             const VoiceParams& params) {
    // 0 is returned both for a clip loaded without samples and when all voices are taken.
    if (clip.samples.empty()) return 0;
    for (size_t i = 0; i < sources_.size(); ++i) {
        Voice& v = sources_[i];
        if (v.busy) continue;
        // The slot must be marked busy before update() runs, since voice() ignores idle slots.
        v.busy = true;
        v.paused = false;
        alSourcei(v.source, AL_BUFFER, ALint(bufferFor(clip)));
        alSourcei(v.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcef(v.source, AL_SEC_OFFSET, float(offset));
        update(VoiceId(i + 1), params);
        if (!params.paused) alSourcePlay(v.source);
        return VoiceId(i + 1);
    }
    return 0;
}

void OpenAlBackend::update(VoiceId id, const VoiceParams& p) {
    Voice* v = voice(id);
    if (!v) return;
    alSourcef(v->source, AL_GAIN, p.gain);
    alSourcef(v->source, AL_PITCH, p.pitch);
    // OpenAL is right-handed: our Z ahead is its -Z.
    alSource3f(v->source, AL_POSITION, p.position.x, p.position.y, -p.position.z);
    // Play and pause are issued only on a change, because alSourcePlay on a source that is already
    // playing restarts it from the beginning.
    if (p.paused != v->paused) {
        v->paused = p.paused;
        if (p.paused)
            alSourcePause(v->source);
        else
            alSourcePlay(v->source);
    }
}

void OpenAlBackend::seek(VoiceId id, double offset) {
    if (Voice* v = voice(id)) alSourcef(v->source, AL_SEC_OFFSET, float(offset));
}

void OpenAlBackend::stop(VoiceId id) {
    Voice* v = voice(id);
    if (!v) return;
    alSourceStop(v->source);
    // A buffer can be detached only once the source has stopped, so this follows alSourceStop. The
    // buffer itself stays cached for the next start().
    alSourcei(v->source, AL_BUFFER, 0);
    v->busy = false;
}

} // namespace eng
