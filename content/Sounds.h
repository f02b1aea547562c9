#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>

// The game's sounds, one for each kind of judged drop, and where each one's file lies below
// the program's folder. Everything that handles the sounds as a set (the player, the decoding
// at start-up, the decoded samples shipped beside the files, the tests) takes its list from
// this table; a new sound is a row here, its file in assets/sounds/ and the board's call.
enum class Sound { Correct, Complete, Wrong };

namespace content {

struct SoundFile {
    Sound sound;
    QStringView path;  // appended to the program's folder as it stands: no separator is added
};

inline constexpr std::array kSoundFiles{
    SoundFile{Sound::Correct, u"/sounds/correct.wma"},    // a right drop
    SoundFile{Sound::Complete, u"/sounds/complete.wma"},  // the right drop that completes the map
    SoundFile{Sound::Wrong, u"/sounds/wrong.wma"},        // a wrong drop
};
inline constexpr std::size_t kSoundCount = kSoundFiles.size();

// The rows follow the order of Sound, so a sound's row is its value.
constexpr bool rowsInSoundOrder()
{
    for (std::size_t i = 0; i < kSoundCount; ++i) {
        if (static_cast<std::size_t>(kSoundFiles[i].sound) != i)
            return false;
    }
    return true;
}
static_assert(rowsInSoundOrder(), "kSoundFiles lists the sounds in the order of Sound");

constexpr std::size_t soundIndex(Sound sound)
{
    return static_cast<std::size_t>(sound);
}

// A sound's name, as logs and tests write it: its file's name without folder and extension
// ("correct" for "/sounds/correct.wma").
inline QString soundName(Sound sound)
{
    const QStringView path = kSoundFiles.at(soundIndex(sound)).path;
    const QStringView file = path.mid(path.lastIndexOf(u'/') + 1);
    return file.left(file.lastIndexOf(u'.')).toString();
}

}  // namespace content
