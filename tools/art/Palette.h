#pragma once

#include "Color.h"

// The colours every picture is drawn from: a warm card table (felt green, wood, cream
// paper, gold) with clear red and near-black for the cards.
namespace art::palette {

inline constexpr Color kInk = Color::hex(0x2A2730);   // black suits and ranks
inline constexpr Color kRed = Color::hex(0xD22F3C);   // red suits and ranks
inline constexpr Color kPaper = Color::hex(0xFFFDF6); // card face
inline constexpr Color kPaperEdge = Color::hex(0xCBBFA8);
inline constexpr Color kCream = Color::hex(0xFFF1D6); // dialog bodies
inline constexpr Color kCreamDark = Color::hex(0xF0D9AE);
inline constexpr Color kWood = Color::hex(0x8A5530);
inline constexpr Color kWoodDark = Color::hex(0x5E3519);
inline constexpr Color kFelt = Color::hex(0x2F7A4E);
inline constexpr Color kFeltDark = Color::hex(0x1D5636);
inline constexpr Color kGold = Color::hex(0xF6BE3B);
inline constexpr Color kGoldLight = Color::hex(0xFFE48A);
inline constexpr Color kGoldDark = Color::hex(0xB9771A);
inline constexpr Color kBrown = Color::hex(0x6B3E1E); // outlines of gold things
inline constexpr Color kGreen = Color::hex(0x4CB050);
inline constexpr Color kGreenDark = Color::hex(0x2E7D32);
inline constexpr Color kOrange = Color::hex(0xF39A2B);
inline constexpr Color kOrangeDark = Color::hex(0xC2651A);
inline constexpr Color kBlue = Color::hex(0x3E8ED0);
inline constexpr Color kBlueDark = Color::hex(0x235E96);
inline constexpr Color kRedButton = Color::hex(0xE0533F);
inline constexpr Color kRedDark = Color::hex(0xA1302A);
inline constexpr Color kGrey = Color::hex(0xA7A39C);
inline constexpr Color kGreyDark = Color::hex(0x6E6A64);
inline constexpr Color kPurple = Color::hex(0x8E5BD0);
inline constexpr Color kWhite = Color::hex(0xFFFFFF);
inline constexpr Color kShadow = Color::hex(0x000000, 0.30f);

} // namespace art::palette
