#pragma once

#include <cstddef>

namespace halvane {

// Told about every word a list inserts, so that a view can follow the list row by row.
// BeforeInsert comes once nothing can fail any more; the word is at row by AfterInsert.
class InsertObserver {
public:
    virtual ~InsertObserver() = default;
    virtual void BeforeInsert(std::size_t row) = 0;
    virtual void AfterInsert(std::size_t row) = 0;

protected:
    InsertObserver() = default;
    InsertObserver(const InsertObserver&) = default;
    InsertObserver& operator=(const InsertObserver&) = default;
};

} // namespace halvane
