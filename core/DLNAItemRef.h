#pragma once
// What an item of a DLNA node keeps of the server object it came from: its
// own copy of the object record, the node's server record (valid only while
// the node lives) and whether the object is an item rather than a container.
// The DLNA node makes the concrete reference; an item owns the one it holds.

class DLNAItemRef
{
public:
    virtual ~DLNAItemRef() = default;

    // A new reference with its own copy of the object record, the same server
    // and the same flag.
    virtual DLNAItemRef* Clone() const = 0;
    // Deletes the object copy and clears the pointer.
    virtual void FreeObject() = 0;
};
