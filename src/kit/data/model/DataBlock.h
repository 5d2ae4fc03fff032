#pragma once

#include <cstddef>

// The blocks a reply is written into by the reader and then held by its
// document: the tape (behind the document's head) and the texts.
//
// A large block is a mapping of its own. It keeps its size for its whole
// life: a document lets the pages past what it uses go (all but a tail of
// up to a megabyte) rather than moving or cutting the block, and when the
// document goes the block is kept, one of each kind, for the next reply to
// be written into. Its pages are then
// in place already, where a new block that large would be mapped afresh and
// every page of it would fault in as it is first written (and a reply copied
// out of the reader's own blocks would be written twice). Smaller blocks come
// from the allocator's heap, which serves them warm.
namespace DataBlock {

enum class Kind { Tape, Texts };

// From this size up a block is a mapping of its own.
constexpr std::size_t kMappedFrom = 128u << 10;

// A block of at least `bytes`, what it held before not kept: for a large
// one, the block of that kind a document let go, when one is kept. Null when
// memory runs out.
void* take(Kind kind, std::size_t bytes) noexcept;

// The block, of that kind, with room for `bytes`, its first `kept` bytes as
// they were; it may move. Null when memory runs out, the block then left as
// it was.
void* grow(Kind kind, void* block, std::size_t kept, std::size_t bytes) noexcept;

// Lets what lies past the first `bytes` go; answers the block, which may
// move (a small one, cut down on the heap) or stay (a large one, whose pages
// past `bytes` are handed back to the system).
void* cut(void* block, std::size_t bytes) noexcept;

// Gives a block up: a large one is kept for the next reply when none of its
// kind is, else unmapped; a small one is freed. Null is ignored.
void give(Kind kind, void* block) noexcept;

// The room the block has, `bytes` or more.
std::size_t room(const void* block) noexcept;

// The pages of large blocks that documents hold, up to what each uses, head
// included: the memory of large documents, which the heap does not count.
// Blocks kept for the next reply and those a reader writes are not counted.
std::size_t heldBytes() noexcept;

} // namespace DataBlock
