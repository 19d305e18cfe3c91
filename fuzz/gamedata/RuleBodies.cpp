#include "gamedata/ClassRules.h"
#include "gamedata/CrowTable.h"
#include "gamedata/MapTable.h"
#include "gamedata/QuestText.h"
#include "gamedata/RecordEntries.h"
#include "gamedata/SetOptions.h"
#include "gamedata/TaggedRecords.h"

#include <cstddef>
#include <cstdint>

// The other deciphered rule bodies: monsters, the maps list, level files, quest files, set options, taxi stops,
// activity records and class files. The first byte picks the reader, so that one corpus serves them all.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const qel::ByteSpan body(data + 1, size - 1);
    try {
        switch (data[0] % 9) {
        case 0:
            (void)qel::CrowTable::ParseCrows(body);
            break;
        case 1:
            (void)qel::MapTable::ParseMapsList(body);
            break;
        case 2:
            (void)qel::MapTable::FindWldName(body);
            break;
        case 3:
            (void)qel::QuestText::ParseQuestFile(body);
            (void)qel::QuestText::ParseQuestText(body);
            break;
        case 4:
            (void)qel::SetOptions::ParseSetOptionData(body);
            (void)qel::SetOptions::ParseSetOptionGen(body);
            break;
        case 5:
            (void)qel::TaxiStations::ParseTaxi(body);
            break;
        case 6:
            (void)qel::RecordEntries::ParseRecords(body, qel::RecordEntries::CodexVersion);
            break;
        case 7:
            (void)qel::ClassRules::ParseClassLooks(body);
            (void)qel::ClassConst::Parse(body);
            break;
        default:
            (void)qel::TaggedRecords::NextString(body, 0, 64);
            break;
        }
    } catch (const qel::InvalidData&) {
        // Readers may refuse bytes by throwing; they must never read outside them.
    }
    return 0;
}
