#pragma once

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
    /// The split request is answered by the new stack as an insert; for this long (real seconds) the next insert
    /// is added without its "Obtained" line. A refused split sends no insert, so the silence must not outlive
    /// the split's own wait and swallow the next real line.
    static constexpr float SilenceSeconds = 1.2f;
    explicit BagSync(SessionContext& session);

    /// Asks the server to sort the bag; it answers with a result line and the new contents.
    void SortBag();
    /// The next insert within SilenceSeconds says nothing.
    void SilenceNextInsert();
    /// Ends that silence early: the move it was for will not come.
    void EndSilence() { _silentUntil = -1; }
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
    /// Real time until which the next insert is silent; below zero when none is expected.
    float _silentUntil = -1;
};

} // namespace qel
