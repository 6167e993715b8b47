/*
 * Links heap nodes in both directions and hands out node addresses as opaque positions. Head and
 * tail are either both null, with a count of zero, or both set, and each change to the list keeps
 * the three in step. Removing elements frees the nodes but leaves the objects they point to alone.
 * Taking an element from an empty list, or using a null position, raises CInvalidArgException.
 */
#include "framework/base/ObList.h"

#include "framework/base/Exceptions.h"

#include <new>

CObList::~CObList()
{
    RemoveAll();
}

CObList::Node* CObList::NewNode(CObject* data)
{
    // The nothrow form returns null instead of throwing std::bad_alloc, so that callers see
    // CMemoryException.
    Node* node = static_cast<Node*>(::operator new(sizeof(Node), std::nothrow));
    if (!node)
        AfxThrowMemoryException();
    node->pNext = node->pPrev = nullptr;
    node->data = data;
    return node;
}

POSITION CObList::AddTail(CObject* newElement)
{
    // Allocated before any link changes, so a failure leaves the list as it was.
    Node* node = NewNode(newElement);
    node->pPrev = m_pTail;
    if (m_pTail)
        m_pTail->pNext = node;
    else
        m_pHead = node;
    m_pTail = node;
    ++m_nCount;
    return reinterpret_cast<POSITION>(node);
}

POSITION CObList::AddHead(CObject* newElement)
{
    Node* node = NewNode(newElement);
    node->pNext = m_pHead;
    if (m_pHead)
        m_pHead->pPrev = node;
    else
        m_pTail = node;
    m_pHead = node;
    ++m_nCount;
    return reinterpret_cast<POSITION>(node);
}

CObject* CObList::RemoveHead()
{
    if (!m_pHead)
        AfxThrowInvalidArgException();
    Node* node = m_pHead;
    CObject* data = node->data;
    m_pHead = node->pNext;
    // When the last node goes, the tail must be cleared too, or it would point to freed memory.
    if (m_pHead)
        m_pHead->pPrev = nullptr;
    else
        m_pTail = nullptr;
    ::operator delete(node);
    --m_nCount;
    return data;
}

CObject* CObList::RemoveTail()
{
    if (!m_pTail)
        AfxThrowInvalidArgException();
    Node* node = m_pTail;
    CObject* data = node->data;
    m_pTail = node->pPrev;
    if (m_pTail)
        m_pTail->pNext = nullptr;
    else
        m_pHead = nullptr;
    ::operator delete(node);
    --m_nCount;
    return data;
}

void CObList::RemoveAll()
{
    Node* node = m_pHead;
    while (node) {
        // Read before the node is freed, as its links are gone afterwards.
        Node* next = node->pNext;
        ::operator delete(node);
        node = next;
    }
    m_pHead = m_pTail = nullptr;
    m_nCount = 0;
}

void CObList::SpliceTail(CObList& other)
{
    // Splicing a list onto itself would join its ends into a ring and then drop the head, losing
    // every node.
    if (&other == this || !other.m_pHead)
        return;
    other.m_pHead->pPrev = m_pTail;
    if (m_pTail)
        m_pTail->pNext = other.m_pHead;
    else
        m_pHead = other.m_pHead;
    m_pTail = other.m_pTail;
    // The nodes themselves change lists, so positions taken from other stay valid here; counts of
    // 3 and 2 give 5 and 0.
    m_nCount += other.m_nCount;
    other.m_pHead = other.m_pTail = nullptr;
    other.m_nCount = 0;
}

CObject* CObList::GetHead() const
{
    if (!m_pHead)
        AfxThrowInvalidArgException();
    return m_pHead->data;
}

CObject* CObList::GetTail() const
{
    if (!m_pTail)
        AfxThrowInvalidArgException();
    return m_pTail->data;
}

POSITION CObList::GetHeadPosition() const
{
    return reinterpret_cast<POSITION>(m_pHead);
}

POSITION CObList::GetTailPosition() const
{
    return reinterpret_cast<POSITION>(m_pTail);
}

CObject* CObList::GetNext(POSITION& rPosition) const
{
    Node* node = reinterpret_cast<Node*>(rPosition);
    if (!node)
        AfxThrowInvalidArgException();
    // Advanced before returning, so the caller may remove the returned element if it is the head
    // and still continue from rPosition.
    rPosition = reinterpret_cast<POSITION>(node->pNext);
    return node->data;
}

CObject* CObList::GetPrev(POSITION& rPosition) const
{
    Node* node = reinterpret_cast<Node*>(rPosition);
    if (!node)
        AfxThrowInvalidArgException();
    rPosition = reinterpret_cast<POSITION>(node->pPrev);
    return node->data;
}

CObject* CObList::GetAt(POSITION position) const
{
    Node* node = reinterpret_cast<Node*>(position);
    if (!node)
        AfxThrowInvalidArgException();
    return node->data;
}
