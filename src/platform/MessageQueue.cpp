// MessageQueue: a growable ring buffer of engine messages.
#include "platform/Messages.h"

namespace {
// Pending messages occupy count slots from head onwards, wrapping at the vector's end; a full ring
// doubles before the next message goes in, so no waiting message is overwritten.
constexpr size_t kInitialCapacity = 256;
}

MessageQueue::MessageQueue() : ring(kInitialCapacity) {}

void MessageQueue::Post(const Message& message)
{
    if (count == ring.size())
        Grow();
    ring[(head + count) % ring.size()] = message;
    ++count;
}

bool MessageQueue::Take(Message& out)
{
    if (count == 0)
        return false;
    out = ring[head];
    head = (head + 1) % ring.size();
    --count;
    return true;
}

const Message* MessageQueue::Peek() const
{
    return count == 0 ? nullptr : &ring[head];
}

void MessageQueue::Grow()
{
    std::vector<Message> larger(ring.size() * 2);
    // Copies oldest first, undoing the wrap: with size 256 and head 250, i = 6 reads slot 0.
    for (size_t i = 0; i < count; ++i)
        larger[i] = ring[(head + i) % ring.size()];
    ring.swap(larger);
    head = 0;
}

void PostQuitMessage(MessageQueue& queue, int exitCode)
{
    Message quit;
    quit.message = WM_QUIT;
    quit.wParam = static_cast<uint64_t>(static_cast<int64_t>(exitCode));
    queue.Post(quit);
}
