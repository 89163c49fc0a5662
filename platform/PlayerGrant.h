#pragma once
// The thread rule of the stand-ins for the media players' automation
// objects: a player object belongs to the thread that made it (its owner).
// Its first-level calls answer kPlayerObjectWrongThread on any other thread,
// unless the caller passes a grant the owner made for that very thread
// (GrantTo on the owner thread). What a call hands out (collections, items,
// playlists) may then be used on the calling thread.
//
// Results of the player objects: 0 for success, or one of these negative
// codes (the values the players' own failures carry).

#include <cstdint>
#include <memory>
#include <thread>

namespace platform {

constexpr int32_t kPlayerObjectWrongThread = int32_t(0x8001010E);
constexpr int32_t kPlayerObjectFail = int32_t(0x80004005);
constexpr int32_t kPlayerObjectInvalidArgument = int32_t(0x80070057);
constexpr int32_t kPlayerObjectNotFound = int32_t(0x80070002);

// One thread's leave to call a player object it does not own.
struct PlayerGrant
{
    std::thread::id thread;
};

class PlayerOwnership
{
public:
    PlayerOwnership() : m_owner(std::this_thread::get_id()) {}

    // Made on the owner thread for another thread.
    std::shared_ptr<PlayerGrant> GrantTo(std::thread::id thread) const
    {
        return std::make_shared<PlayerGrant>(PlayerGrant{thread});
    }
    // 0 on the owner thread or with a grant for this thread.
    int32_t CheckCaller(const PlayerGrant* grant) const
    {
        const std::thread::id self = std::this_thread::get_id();
        return self == m_owner || (grant && grant->thread == self) ? 0 : kPlayerObjectWrongThread;
    }

private:
    const std::thread::id m_owner;
};

} // namespace platform
