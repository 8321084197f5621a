#pragma once

#include <QString>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// Pieces of text made into bytes on helper threads, several pieces at once, and handed
// on in the order they were given to one writer thread. The pieces are the texts of a
// small ring of slots, kept with their storage from piece to piece: a slot is taken, its
// text filled and given, encoded, written, and free again.
//
// A write that fails drops every later piece; failed() tells it, finish() returns it.
// What encoding or writing throws (std::bad_alloc, say) does the same, and finish()
// throws it.
class EncodingPipeline {
  public:
    using Encode = std::function<void(const QString& text, std::string& bytes)>;
    using Write = std::function<bool(std::string_view bytes)>;

    // With no encoder (or when the system has no thread to spare) the thread that takes
    // slots or waits for the end encodes and writes the pieces itself.
    EncodingPipeline(Encode encode, Write write, unsigned encoders = defaultEncoders());
    static unsigned defaultEncoders();
    // Drops what is not written yet and waits for the pieces under way.
    ~EncodingPipeline();
    EncodingPipeline(const EncodingPipeline&) = delete;
    EncodingPipeline& operator=(const EncodingPipeline&) = delete;

    // Waits until a slot is free, then takes every free one: their texts, emptied, in
    // `texts`, to be filled by the caller, who needs no lock for that, and each one given
    // or put back. Any thread.
    void takeFreeSlots(std::vector<QString*>& texts);
    // Passes a taken slot's text on, after those given before it.
    void give(QString* text);
    // A taken slot goes back unused.
    void putBack(QString* text);
    // Waits until every piece given is written (or dropped); false when a write failed,
    // and what encoding or writing threw is thrown here.
    bool finish();
    bool failed() const;

  private:
    enum class State { free, taken, queued, encoding, encoded };
    struct Slot {
        QString text;
        std::string bytes;
        State state = State::free;
        std::uint64_t order = 0;
    };

    bool encode(Slot& slot, std::exception_ptr& thrown);
    bool write(Slot& slot, std::exception_ptr& thrown);
    void fail(bool failed, std::exception_ptr thrown);
    void stopThreads();
    void workHere(std::unique_lock<std::mutex>& lock);
    void encodeQueued();
    void writeEncoded();
    Slot& slotOf(const QString* text);
    Slot* firstQueued();
    Slot* nextToWrite();

    Encode encode_;
    Write write_;
    std::vector<Slot> slots_;
    mutable std::mutex mutex_;
    std::condition_variable queued_;   // for the encoders
    std::condition_variable encoded_;  // for the writer
    std::condition_variable freed_;    // for those who wait for a slot or the end
    std::uint64_t given_ = 0;          // pieces given so far
    std::uint64_t written_ = 0;        // pieces written (or dropped) so far
    bool failed_ = false;
    std::exception_ptr thrown_;  // the first thing an encoder or the writer threw
    bool ending_ = false;
    std::vector<std::thread> encoders_;
    std::thread writer_;
};
