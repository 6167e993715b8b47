// CObList: a doubly linked list of CObject pointers. The list does not own
// what the pointers point to.
#pragma once

#include "framework/base/Object.h"
#include "framework/base/Types.h"

class FW_API CObList {
public:
    CObList() = default;
    CObList(const CObList&) = delete;
    CObList& operator=(const CObList&) = delete;
    ~CObList();

    int GetCount() const { return m_nCount; }
    int GetSize() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }

    POSITION AddTail(CObject* newElement);
    POSITION AddHead(CObject* newElement);
    CObject* RemoveHead();
    CObject* RemoveTail();
    void RemoveAll();
    // Moves every element of other to the end of this list; other ends empty.
    // Allocates nothing.
    void SpliceTail(CObList& other);

    CObject* GetHead() const;
    CObject* GetTail() const;
    POSITION GetHeadPosition() const;
    POSITION GetTailPosition() const;
    // The element at rPosition; rPosition moves to the next (or previous) one,
    // null past the end.
    CObject* GetNext(POSITION& rPosition) const;
    CObject* GetPrev(POSITION& rPosition) const;
    CObject* GetAt(POSITION position) const;

private:
    struct Node {
        Node* pNext;
        Node* pPrev;
        CObject* data;
    };
    Node* NewNode(CObject* data);

    Node* m_pHead = nullptr;
    Node* m_pTail = nullptr;
    int m_nCount = 0;
};
