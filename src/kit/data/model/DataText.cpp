#include "DataText.h"

#include "DataPool.h"

#include <atomic>
#include <limits>
#include <mutex>
#include <new>
#include <vector>

namespace {

// Every far text is preceded by the distance back to the head of its block,
// so the block is found from the text alone.
using Distance = std::uint32_t;

struct TextBlock {
    std::atomic<std::uint32_t> refs;
    // Pooled blocks are TextBlockPool::kSize bytes and go back to the pool.
    bool pooled;
};

// The blocks the reader fills. A block is handed out whole, so texts of one
// reply lie side by side; idle blocks are kept (up to kKept) for the next
// replies, since a fresh block costs page faults again.
class TextBlockPool {
public:
    static constexpr std::size_t kSize = 64 * 1024;
    static constexpr std::size_t kKept = 64;
    // Texts longer than this get a block of their own.
    static constexpr std::size_t kLongest = 4096;

    static TextBlockPool& shared()
    {
        // Never destroyed: texts held by static objects may go after it.
        static TextBlockPool* pool = new TextBlockPool();
        return *pool;
    }

    TextBlock* take()
    {
        {
            std::lock_guard lock(mutex_);
            if (!idle_.empty()) {
                TextBlock* block = idle_.back();
                idle_.pop_back();
                return block;
            }
        }
        auto* block = static_cast<TextBlock*>(::operator new(kSize));
        block->pooled = true;
        return block;
    }

    std::size_t idleBytes()
    {
        std::lock_guard lock(mutex_);
        return idle_.size() * kSize;
    }

    void giveBack(TextBlock* block)
    {
        {
            std::lock_guard lock(mutex_);
            if (idle_.size() < kKept) {
                idle_.push_back(block);
                return;
            }
        }
        ::operator delete(block);
    }

private:
    TextBlockPool() { idle_.reserve(kKept); }

    std::mutex mutex_;
    std::vector<TextBlock*> idle_;
};

void dropReferences(TextBlock* block, std::uint32_t count) noexcept
{
    if (block->refs.fetch_sub(count, std::memory_order_acq_rel) != count)
        return;
    if (block->pooled)
        TextBlockPool::shared().giveBack(block);
    else
        ::operator delete(block);
}

// Room in a block of its own: the head, the distance, the room (8-byte
// aligned when asked).
char* ownBlock(std::size_t size, bool aligned)
{
    std::size_t head = sizeof(TextBlock) + sizeof(Distance);
    if (aligned)
        head = (head + 7) & ~std::size_t { 7 };
    if (size > std::numeric_limits<std::size_t>::max() - head)
        throw std::bad_alloc();
    auto* raw = static_cast<char*>(::operator new(head + size));
    new (raw) TextBlock { { 1 }, false };
    Distance back = static_cast<Distance>(head);
    std::memcpy(raw + head - sizeof back, &back, sizeof back);
    return raw + head;
}

const char* ownBlock(std::string_view text)
{
    char* chars = ownBlock(text.size(), false);
    std::memcpy(chars, text.data(), text.size());
    return chars;
}

// The block this thread's reader fills. It holds a reserve of references
// taken at once when the block was taken: each text placed uses one, so
// placing costs no atomic operation, and what is left (with the filler's
// own) is dropped when the block is full or the thread ends.
class TextFiller {
public:
    ~TextFiller() { retire(); }

    const char* place(std::string_view text)
    {
        char* chars = room(text.size(), false);
        std::memcpy(chars, text.data(), text.size());
        return chars;
    }

    // Room for `size` bytes (at most TextBlockPool::kLongest) after its
    // distance, 8-byte aligned when asked.
    char* room(std::size_t size, bool aligned)
    {
        char* at = start(aligned);
        if (!block_ || at > end_ || static_cast<std::size_t>(end_ - at) < size) {
            refill();
            at = start(aligned);
        }
        Distance back = static_cast<Distance>(at - reinterpret_cast<char*>(block_));
        std::memcpy(at - sizeof back, &back, sizeof back);
        at_ = at + size;
        --reserve_;
        return at;
    }

private:
    // More than the texts a block can hold, plus the filler's own.
    static constexpr std::uint32_t kReserve = TextBlockPool::kSize / sizeof(Distance) + 1;

    // Where the next room starts, past its distance.
    char* start(bool aligned) const
    {
        auto at = reinterpret_cast<std::uintptr_t>(at_) + sizeof(Distance);
        if (aligned)
            at = (at + 7) & ~std::uintptr_t { 7 };
        return reinterpret_cast<char*>(at);
    }

    void retire()
    {
        if (block_)
            dropReferences(block_, reserve_);
        block_ = nullptr;
    }

    void refill()
    {
        retire();
        block_ = TextBlockPool::shared().take();
        block_->refs.store(kReserve, std::memory_order_relaxed);
        reserve_ = kReserve;
        at_ = reinterpret_cast<char*>(block_) + sizeof(TextBlock);
        end_ = reinterpret_cast<char*>(block_) + TextBlockPool::kSize;
    }

    TextBlock* block_ = nullptr;
    char* at_ = nullptr;
    char* end_ = nullptr;
    std::uint32_t reserve_ = 0;
};

TextFiller& filler()
{
    thread_local TextFiller filler;
    return filler;
}

TextBlock* blockOf(const char* chars) noexcept
{
    Distance back;
    std::memcpy(&back, chars - sizeof back, sizeof back);
    return reinterpret_cast<TextBlock*>(const_cast<char*>(chars) - back);
}

} // namespace

DataText::DataText(std::string_view text)
{
    if (text.size() <= kInline)
        setNear(text);
    else
        setFar(ownBlock(text), text.size());
}

std::size_t DataText::idleBlockBytes()
{
    return TextBlockPool::shared().idleBytes();
}

DataText DataText::placed(std::string_view text)
{
    DataText out;
    if (text.size() <= kInline) {
        out.setNear(text);
    } else if (text.size() > TextBlockPool::kLongest) {
        out.setFar(ownBlock(text), text.size());
    } else {
        out.setFar(filler().place(text), text.size());
    }
    return out;
}

void* DataPool::allocate(std::size_t size)
{
    if (size > TextBlockPool::kLongest)
        return ownBlock(size, true);
    return filler().room(size, true);
}

void DataPool::deallocate(void* room) noexcept
{
    if (room)
        dropReferences(blockOf(static_cast<const char*>(room)), 1);
}

void DataText::setNear(std::string_view text) noexcept
{
    std::memset(bytes_, 0, sizeof bytes_);
    if (!text.empty())
        std::memcpy(bytes_, text.data(), text.size());
    bytes_[kTag] = static_cast<unsigned char>(kNear | text.size());
}

void DataText::setFar(const char* data, std::size_t size) noexcept
{
    std::uint64_t wide = size;
    std::memcpy(bytes_, &data, sizeof data);
    std::memcpy(bytes_ + 8, &wide, sizeof wide);
}

void DataText::retain() const noexcept
{
    blockOf(view().data())->refs.fetch_add(1, std::memory_order_relaxed);
}

void DataText::release() const noexcept
{
    dropReferences(blockOf(view().data()), 1);
}
