#pragma once

#include "platform/Folders.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace qel::testbed {

/// The practice pack's cast, made by code and written in the PC formats under a data root: a human in both
/// sexes (three faces, four hair styles, two outfits, a weapon for each group of classes, the sword worn on the back or
/// in the hand), an NPC in three looks,
/// three monsters (a stone golem on a rig of its own, a crab, a moth), a pet and a hover-board, each with idle, walk,
/// run, attack, skill, hit and death clips. Every figure is lopsided on purpose (a pauldron on the left, a pouch on the
/// right, a ring in the right ear, one big claw), so that a mirrored build shows at a glance.
class PracticeCast {
public:
    static constexpr std::string_view Male = "cast_m.chf";
    static constexpr std::string_view Female = "cast_w.chf";
    static constexpr std::string_view Npc = "cast_npc.chf";
    static constexpr std::string_view NpcWarden = "npc_warden.chf";
    static constexpr std::string_view NpcFerry = "npc_ferry.chf";
    static constexpr std::string_view Moth = "mob_moth.chf";
    static constexpr std::string_view Golem = "cast_golem.chf";
    static constexpr std::string_view Crab = "cast_crab.chf";
    static constexpr std::string_view Pet = "cast_pup.chf";
    /// Slot 9 pieces and slot 4 weapon, and the second outfit's upper body.
    static constexpr std::string_view Board = "cast_hoverboard.cps";
    static constexpr std::string_view Sword = "cast_sword.cps";
    /// The weapons of the other groups of classes, held in the right hand: gauntlets, a bow, a spirit staff, the
    /// extreme glove, a gun, a dagger and a fan of throwing cards.
    static constexpr std::string_view Gauntlet = "cast_gauntlet.cps";
    static constexpr std::string_view Bow = "cast_bow.cps";
    static constexpr std::string_view Staff = "cast_staff.cps";
    static constexpr std::string_view Glove = "cast_glove.cps";
    static constexpr std::string_view Gun = "cast_gun.cps";
    static constexpr std::string_view Dagger = "cast_dagger.cps";
    static constexpr std::string_view Cards = "cast_cards.cps";
    /// The weapon piece of a group of classes, in the order of the practice skill groups.
    static constexpr std::string_view GroupWeaponPiece(int group)
    {
        constexpr std::string_view Pieces[8] = {Gauntlet, Sword, Bow, Staff, Glove, Gun, Dagger, Cards};
        return Pieces[std::clamp(group, 0, 7)];
    }
    /// What an item looks like on the ground; gold lies in heaps "Money_1.X" to "Money_3.X".
    static constexpr std::string_view GroundItem = "pouch.x";
    /// The item and skill icon sheets, cells of 35 design pixels on a 512 x 256 sheet.
    static constexpr std::string_view ItemIcons = "item_icons_01.dds";
    static constexpr std::string_view SkillIcons = "skill_icons.dds";
    static constexpr std::string_view ArmourTop = "cast_m_armour.cps";
    /// The attack's strike and its sound, in ticks.
    static constexpr unsigned StrikeTick = 2240;
    static constexpr std::string_view HitSound = "cast_hit.wav";
    /// The class skins of both sexes: the humans at a player's height, about 16 units, where the cast's own
    /// figures stand 21 units tall.
    static constexpr std::string_view ClassSkinMale = "o_m.chf";
    static constexpr std::string_view ClassSkinFemale = "o_w.chf";
    static constexpr float PlayerScale = 0.75f;
    /// Each sex has this many faces and hair styles, each its own piece: the first is the one the cast wears.
    static constexpr int FaceCount = 3;
    static constexpr int HairCount = 4;
    static std::string FaceFile(bool female, int look);
    /// Whether a game class (0 to 15) is a woman's, in the game's order of classes.
    static constexpr bool IsFemaleClass(int classIndex)
    {
        constexpr bool Women[16] = {false, false, true,  true, false, true, true,  true,
                                    false, false, false, true, false, true, false, true};
        return classIndex >= 0 && classIndex < 16 && Women[classIndex];
    }
    static std::string HairFile(bool female, int look);

    /// Writes every file under `root` (its "Data", "Textures" and "Sounds" trees).
    static void Write(const Path& root);
};

} // namespace qel::testbed
