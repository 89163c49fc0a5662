/*
 * Each reference deletes its own object record, so Clone copies that record by value and shares
 * just the server pointer, which nothing here frees.
 */
#include "core/DLNAItemRef.h"

#include "core/DlnaRecordTypes.h"

DLNAItemRef::DLNAItemRef(DlnaObjectRecord* object, DlnaServerRecord* server, bool isItem)
    : m_object(object), m_server(server), m_isItem(isItem)
{
}

DLNAItemRef::~DLNAItemRef()
{
    delete m_object;
}

DLNAItemRef* DLNAItemRef::Clone() const
{
    return new DLNAItemRef(m_object ? new DlnaObjectRecord(*m_object) : nullptr, m_server, m_isItem);
}

void DLNAItemRef::FreeObject()
{
    delete m_object;
    m_object = nullptr;
}
