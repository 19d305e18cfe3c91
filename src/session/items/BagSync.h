#pragma once

#include <cstdint>

namespace qel {

class SessionContext;
struct InvenDelInsertMsg;
struct InvenDeleteMsg;
struct InvenDrugUpdateMsg;
struct InvenInsertMsg;
struct InvenItemUpdateMsg;
struct InvenSortUpdateMsg;

/// Mirrors the bag from the field server's bag messages; nothing else changes the bag list. Also asks the server
/// to sort the bag.
class BagSync {
public:
    explicit BagSync(SessionContext& session);

    /// Asks the server to sort the bag; it answers with a result line and the new contents.
    void SortBag();
    /// The split request is answered by the new stack as an insert: the next insert, whenever it comes, is
    /// added without its "Obtained" line.
    void SilenceNextInsert() { _silentNext = true; }
    /// Ends that silence: the move it was for will not come.
    void EndSilence() { _silentNext = false; }
    /// Redraws what shows the bag: the HUD's quick slots with their counts, and the menu.
    void BagChanged();

private:
    void OnInvenInsert(const InvenInsertMsg& msg);
    void OnInvenDelete(const InvenDeleteMsg& msg);
    void OnInvenDelInsert(const InvenDelInsertMsg& msg);
    void OnInvenDrugUpdate(const InvenDrugUpdateMsg& msg);
    void OnInvenItemUpdate(const InvenItemUpdateMsg& msg);
    void OnSortUpdate(const InvenSortUpdateMsg& msg);

    void RemoveAt(int32_t x, int32_t y);

    SessionContext& _session;
    /// The next insert is added silently.
    bool _silentNext = false;
};

} // namespace qel
