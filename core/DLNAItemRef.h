#pragma once
// What an item of a DLNA node keeps of the server object it came from: its
// own copy of the object record, the node's server record (valid only while
// the node lives) and whether the object is an item rather than a container.
// An item owns the reference it holds.

struct DlnaObjectRecord;
struct DlnaServerRecord;

class DLNAItemRef
{
public:
    DLNAItemRef() = default;
    // Takes a heap copy of the object over; the server stays the node's.
    DLNAItemRef(DlnaObjectRecord* object, DlnaServerRecord* server, bool isItem);
    // Frees the object copy when it is still held.
    virtual ~DLNAItemRef();
    DLNAItemRef(const DLNAItemRef&) = delete;
    DLNAItemRef& operator=(const DLNAItemRef&) = delete;

    // A new reference with its own copy of the object record, the same server
    // and the same flag.
    virtual DLNAItemRef* Clone() const;
    // Deletes the object copy and clears the pointer.
    virtual void FreeObject();

    // Null once freed.
    const DlnaObjectRecord* GetObject() const { return m_object; }
    DlnaServerRecord* GetServer() const { return m_server; }
    bool IsItem() const { return m_isItem; }

private:
    DlnaObjectRecord* m_object = nullptr;
    DlnaServerRecord* m_server = nullptr;
    bool m_isItem = false;
};
