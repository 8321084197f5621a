#include "platform/ui/private/encoding_pipeline.h"

#include <algorithm>
#include <system_error>

// Encoding a piece takes a few times as long as writing its bytes into the page cache: a
// few encoders keep one writer busy, and leave the rest of the machine alone.
unsigned EncodingPipeline::defaultEncoders() {
    const unsigned processors = std::thread::hardware_concurrency();
    return std::clamp(processors > 1 ? processors - 1 : 1u, 1u, 4u);
}

EncodingPipeline::EncodingPipeline(Encode encode, Write write, unsigned encoders)
    : encode_(std::move(encode)), write_(std::move(write)) {
    // Two pieces for every encoder: one it encodes while the other waits to be written.
    slots_.resize(2 * std::max(encoders, 1u) + 1);
    try {
        if (encoders > 0)
            writer_ = std::thread([this] { writeEncoded(); });
        for (unsigned e = 0; e < encoders; ++e) encoders_.emplace_back([this] { encodeQueued(); });
    } catch (const std::system_error&) {
        // The system has no thread to spare: those that started do the work.
    }
    if (encoders_.empty())
        stopThreads();
}

EncodingPipeline::~EncodingPipeline() {
    stopThreads();
}

void EncodingPipeline::stopThreads() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        ending_ = true;
    }
    queued_.notify_all();
    encoded_.notify_all();
    for (std::thread& encoder : encoders_) encoder.join();
    if (writer_.joinable())
        writer_.join();
}

// Without threads of its own the pipeline encodes and writes on the thread that waits
// for it, piece after piece in their order.
void EncodingPipeline::workHere(std::unique_lock<std::mutex>& lock) {
    if (!encoders_.empty())
        return;
    while (Slot* slot = firstQueued()) {
        slot->state = State::encoding;
        const bool wanted = !failed_;
        lock.unlock();
        std::exception_ptr thrown;
        const bool written = wanted && encode(*slot, thrown) && write(*slot, thrown);
        lock.lock();
        fail(wanted && !written, thrown);
        slot->state = State::free;
        ++written_;
    }
}

bool EncodingPipeline::encode(Slot& slot, std::exception_ptr& thrown) {
    slot.bytes.clear();
    try {
        encode_(slot.text, slot.bytes);
        return true;
    } catch (...) {
        thrown = std::current_exception();
        return false;
    }
}

bool EncodingPipeline::write(Slot& slot, std::exception_ptr& thrown) {
    try {
        return write_(slot.bytes);
    } catch (...) {
        thrown = std::current_exception();
        return false;
    }
}

// What an encoder or the writer threw ends the work as a failed write does; finish()
// throws it on to the one who waits.
void EncodingPipeline::fail(bool failed, std::exception_ptr thrown) {
    if (!failed)
        return;
    failed_ = true;
    if (!thrown_)
        thrown_ = thrown;
}

void EncodingPipeline::takeFreeSlots(std::vector<QString*>& texts) {
    texts.clear();
    std::unique_lock<std::mutex> lock(mutex_);
    workHere(lock);
    freed_.wait(lock, [this] {
        return std::any_of(slots_.begin(), slots_.end(),
                           [](const Slot& slot) { return slot.state == State::free; });
    });
    for (Slot& slot : slots_) {
        if (slot.state == State::free) {
            slot.state = State::taken;
            slot.text.truncate(0);  // keeps its storage, which clear() would free
            texts.push_back(&slot.text);
        }
    }
}

void EncodingPipeline::give(QString* text) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        Slot& slot = slotOf(text);
        slot.state = State::queued;
        slot.order = given_++;
    }
    queued_.notify_one();
}

void EncodingPipeline::putBack(QString* text) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        slotOf(text).state = State::free;
    }
    freed_.notify_all();
}

EncodingPipeline::Slot& EncodingPipeline::slotOf(const QString* text) {
    return *std::find_if(slots_.begin(), slots_.end(),
                         [text](const Slot& slot) { return &slot.text == text; });
}

bool EncodingPipeline::finish() {
    std::unique_lock<std::mutex> lock(mutex_);
    workHere(lock);
    freed_.wait(lock, [this] { return written_ == given_; });
    if (thrown_)
        std::rethrow_exception(thrown_);
    return !failed_;
}

bool EncodingPipeline::failed() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return failed_;
}

EncodingPipeline::Slot* EncodingPipeline::firstQueued() {
    Slot* first = nullptr;
    for (Slot& slot : slots_)
        if (slot.state == State::queued && (!first || slot.order < first->order))
            first = &slot;
    return first;
}

EncodingPipeline::Slot* EncodingPipeline::nextToWrite() {
    for (Slot& slot : slots_)
        if (slot.state == State::encoded && slot.order == written_)
            return &slot;
    return nullptr;
}

void EncodingPipeline::encodeQueued() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        Slot* slot = nullptr;
        queued_.wait(lock, [&] { return ending_ || (slot = firstQueued()) != nullptr; });
        if (ending_)
            return;
        slot->state = State::encoding;
        const bool wanted = !failed_;
        lock.unlock();
        std::exception_ptr thrown;
        const bool encoded = wanted && encode(*slot, thrown);
        lock.lock();
        fail(wanted && !encoded, thrown);
        slot->state = State::encoded;
        if (slot->order == written_)
            encoded_.notify_one();
    }
}

void EncodingPipeline::writeEncoded() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        Slot* slot = nullptr;
        encoded_.wait(lock, [&] { return ending_ || (slot = nextToWrite()) != nullptr; });
        if (ending_)
            return;
        if (!failed_) {
            lock.unlock();
            std::exception_ptr thrown;
            const bool written = write(*slot, thrown);
            lock.lock();
            fail(!written, thrown);
        }
        slot->state = State::free;
        ++written_;
        freed_.notify_all();
    }
}
