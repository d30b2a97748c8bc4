#pragma once
/// @file
/// A face operation of a back-end whose device takes the faces one by one, in
/// order, from this thread. Reading a face (its corners, colours, the view
/// test) does not touch the device, so in an operation of many faces the
/// helper thread reads the later two thirds ahead while this thread reads and
/// sends the first third; sending costs about as much as reading, so both are
/// done at about the same time, and this thread then sends the rest. A face is
/// read by one thread only: a flat-lit face's colour is written into it.
#include <cstddef>
#include <vector>

#include "engine/render/common/BackEnd.h"
#include "engine/scene/Mesh.h"
#include "platform/system/HelperThread.h"

/// Reads and sends the `count` faces in list order, the reading shared with the
/// helper thread when there are MIN_SHARED_FACES or more and it is of use.
/// read(face) -> ReadFace, which holds all that send needs, so that sending
/// touches nothing of the face; send(const ReadFace&) makes the device calls.
/// `readAhead` is the back-end's own list, kept from operation to operation.
template <class ReadFace, class Read, class Send>
void SendFacesInOrder(Face** faces, int count, std::vector<ReadFace>& readAhead, Read read, Send send)
{
    auto readAndSend = [&](int first, int end) {
        for (int i = first; i < end; ++i)
            send(read(faces[i]));
    };
    if (count < MIN_SHARED_FACES || !platform::HelperThread::Useful()) {
        readAndSend(0, count);
        return;
    }
    const int firstPart = count / 3;
    const auto aheadCount = static_cast<std::size_t>(count - firstPart);
    if (readAhead.size() < aheadCount)
        readAhead.resize(aheadCount);
    platform::SharedHelperThread().Run([&](int part) {
        if (part == 0) {
            readAndSend(0, firstPart);
            return;
        }
        for (std::size_t i = 0; i < aheadCount; ++i)
            readAhead[i] = read(faces[static_cast<std::size_t>(firstPart) + i]);
    });
    for (std::size_t i = 0; i < aheadCount; ++i)
        send(readAhead[i]);
}
