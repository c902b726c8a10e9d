#pragma once

#include "engine/scene/Node.h"

namespace engine {

// One cell of a table view: a plain node whose content the data source builds. The table
// view sets its position (anchor at the lower-left corner), content size and index.
class TableViewCell : public Node {
public:
    static constexpr int kNoIndex = -1;

    static TableViewCell* create();

    // The index it shows, or kNoIndex while it waits in the recycle queue.
    [[nodiscard]] int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }

protected:
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);
    TableViewCell() = default;

    [[nodiscard]] Node* cloneSelf() const override;

private:
    int m_index = kNoIndex;
};

} // namespace engine
