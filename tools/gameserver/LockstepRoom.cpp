/*
 * Runs rounds in which ready requests collect until every fighter present has asked, then a drive
 * goes out for each step that falls due. Commands wait in arrival order in one shared list, which
 * each drive empties from the front as far as a frame allows. Leaving can itself start a round, so
 * it ends in the same start test as a ready request. There is no lock here, so calls must not
 * overlap.
 */
#include "tools/gameserver/LockstepRoom.hpp"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

#include "platform/native/LogText.hpp"
#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"

namespace tools {

LockstepRoom::Wire LockstepRoom::Wire::game() { return {ST_BATTLE_READY, ST_BATTLE_DRIVE, true}; }

LockstepRoom::Wire LockstepRoom::Wire::center() { return {WTC_PVP_READY, WTC_DRIVE, false}; }

LockstepRoom::Seeds LockstepRoom::randomSeeds() {
    // Shared, because copying a std::function copies its captures: copies of the result go on
    // drawing from one sequence instead of repeating it.
    auto engine = std::make_shared<std::mt19937>(std::random_device{}());
    return [engine] { return static_cast<uint32_t>((*engine)()); };
}

LockstepRoom::LockstepRoom(std::vector<Fighter> fighters, Send send, Wire wire, Seeds seeds)
    : send_(std::move(send)), wire_(wire), seeds_(std::move(seeds)) {
    // Duplicates are dropped because ready_ is a set: a list of {7, 7} would need two ready
    // entries and could only ever get one.
    for (Fighter f : fighters)
        if (!has(f)) fighters_.push_back(f);
}

bool LockstepRoom::has(Fighter fighter) const {
    return std::find(fighters_.begin(), fighters_.end(), fighter) != fighters_.end();
}

bool LockstepRoom::ready(Fighter fighter, Clock::time_point now) {
    if (!has(fighter)) return false;
    ready_.insert(fighter);
    startIfAllReady(now);
    return true;
}

bool LockstepRoom::command(Fighter fighter, std::string text, uint32_t ms) {
    if (!running_ || !has(fighter) || text.empty()) return false;
    const auto refuse = [&](const std::string& why) {
        const std::string line = "lockstep: command of fighter " + std::to_string(fighter) + " at step " +
                                 std::to_string(step_) + " refused: " + why;
        if (log_)
            log_(line);
        else
            korin::writeLogLine("LockstepRoom", line);
        return false;
    };
    if (text.size() > kMaxCommandBytes)
        return refuse(std::to_string(text.size()) + " bytes, above " + std::to_string(kMaxCommandBytes));
    // Looked up after the length test, so an overlong command does not use up the share. The entry
    // starts at 0, and the 33rd command of a step is the first refused.
    size_t& given = givenThisStep_[fighter];
    if (given >= kMaxCommandsPerStep) return refuse("more than " + std::to_string(kMaxCommandsPerStep) + " in one step");
    ++given;
    pending_.push_back({ms, std::move(text)});
    return true;
}

void LockstepRoom::leave(Fighter fighter, Clock::time_point now) {
    if (!has(fighter)) return;
    fighters_.erase(std::find(fighters_.begin(), fighters_.end(), fighter));
    // ready_ must hold only fighters still in the room. If A was ready and left B behind, a stale
    // entry would make the sizes 1 and 1 and start a round B never asked for.
    ready_.erase(fighter);
    if (fighters_.empty()) {
        running_ = false;
        pending_.clear();
        return;
    }
    startIfAllReady(now);
}

void LockstepRoom::pump(Clock::time_point now) {
    // Step, count, then per command its ms and its text with the text's length field.
    constexpr size_t kHead = 2 * korin::PacketReader::kUint;
    constexpr size_t kPerCommand = korin::PacketReader::kUint + korin::PacketReader::kString;
    // Each pass raises step_, which moves the next due time by 100 ms. A call 350 ms after the
    // start sends drives 1, 2 and 3, and stops because drive 4 is due at 400 ms.
    while (running_ && now >= nextDrive()) {
        ++step_;
        givenThisStep_.clear();
        size_t fit = 0;
        // Ends with fit as the number of leading commands that fit; the first one too large stops
        // the count, so no later command overtakes it.
        for (size_t bytes = kHead; fit < pending_.size(); ++fit) {
            bytes += kPerCommand + pending_[fit].text.size();
            if (bytes > korin::kMaxFrameBytes - korin::kFrameTypeBytes) break;
        }
        korin::Packet drive(wire_.drive);
        drive.writeUint(step_);
        drive.writeUint(static_cast<uint32_t>(fit));
        for (size_t i = 0; i < fit; ++i) {
            drive.writeUint(pending_[i].ms);
            drive.writeString(pending_[i].text);
        }
        // Removed before sending, since a send may lead to leave(), which can clear pending_ or
        // start a new round.
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(fit));
        sendAll(drive);
    }
}

void LockstepRoom::startIfAllReady(Clock::time_point now) {
    // Comparing sizes is enough, as ready_ is a subset of the fighters.
    if (fighters_.empty() || ready_.size() < fighters_.size()) return;
    // A new round: every client restarts its clock at step 0 and refills its random table.
    ready_.clear();
    // Commands still waiting from the previous round are dropped, not carried into the new step
    // count.
    pending_.clear();
    givenThisStep_.clear();
    running_ = true;
    step_ = 0;
    ++rounds_;
    seed_ = seeds_();
    start_ = now;
    korin::Packet answer(wire_.ready);
    answer.writeUint(0);
    if (wire_.seedInReady) answer.writeUint(seed_);
    sendAll(answer);
}

void LockstepRoom::sendAll(const korin::Packet& packet) {
    // A send may make the owner take a fighter out (a link found closed): go over a copy.
    const std::vector<Fighter> to = fighters_;
    for (Fighter f : to) send_(f, packet);
}

}  // namespace tools
