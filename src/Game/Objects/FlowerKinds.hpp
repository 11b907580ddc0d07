#pragma once
// The seven kinds of flower, drawn in the editor and without code of their own: each scores
// the constant "Score_" + its class name (GameConst), times the multiplier.
//
//   WhiteFlower 10, BlueFlower 15, OrangeFlower 20, PinkFlower 25, VioletFlower 30,
//   SunFlower 35, ShineFlower 50

#include "Game/Objects/Flower.hpp"

class WhiteFlower : public Flower {};
class BlueFlower : public Flower {};
class OrangeFlower : public Flower {};
class PinkFlower : public Flower {};
class VioletFlower : public Flower {};
class SunFlower : public Flower {};
class ShineFlower : public Flower {};
