#pragma once

#include <QStringView>

// The texts the board's elements carry before a game gives them their names.
namespace content {

// What a pool label shows until the item list gives it a name.
inline constexpr QStringView kPoolDesignCaption = u"Label3";

// The caption an answer slot carries until a name is placed in it.
inline constexpr QStringView kSlotDesignCaption = u"*************";

}  // namespace content
