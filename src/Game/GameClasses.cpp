/*
 * Fills the symbol library's table of names and classes, one entry for each symbol that needs
 * behaviour of its own. The entries fall into groups: what can be gathered or hit, the creatures,
 * the backdrop, the buttons and the screens. Code that later instantiates a symbol by name relies
 * on these entries, so they have to be in place before the first layout or screen is built.
 */
#include "Game/GameClasses.hpp"

#include "Game/Decors/Clouds.hpp"
#include "Game/Decors/Land.hpp"
#include "Game/Decors/Sky.hpp"
#include "Game/Objects/BasketBallNet.hpp"
#include "Game/Objects/Bird.hpp"
#include "Game/Objects/Butterfly.hpp"
#include "Game/Objects/CoinBin.hpp"
#include "Game/Objects/Fish.hpp"
#include "Game/Objects/FlowerKinds.hpp"
#include "Game/Objects/HeartTeleport.hpp"
#include "Game/Objects/HelpWidget.hpp"
#include "Game/Objects/Pig.hpp"
#include "Game/Objects/Present.hpp"
#include "Game/Objects/Seagull.hpp"
#include "Game/UI/BasicButton.hpp"
#include "Game/UI/ConfirmDlg.hpp"
#include "Game/UI/ConfirmQuitToLevels.hpp"
#include "Game/UI/HelpScreen.hpp"
#include "Game/UI/LevelsScreen.hpp"
#include "Game/UI/LogoScreen.hpp"
#include "Game/UI/MainMenu.hpp"
#include "Game/UI/ResultsScreen.hpp"
#include "Game/UI/WaterTemplate.hpp"
#include "Runtime/Symbols/SymbolLibrary.hpp"

void RegisterGameObjectClasses(rt::SymbolLibrary& library) {
  // The flowers, Present and BasketBallNet are spelled here as in the table of
  // GameConst::ClassScore, which compares whole names and gives 0 for one it lacks.
  library.registerClass<WhiteFlower>("WhiteFlower");
  library.registerClass<BlueFlower>("BlueFlower");
  library.registerClass<OrangeFlower>("OrangeFlower");
  library.registerClass<PinkFlower>("PinkFlower");
  library.registerClass<VioletFlower>("VioletFlower");
  library.registerClass<SunFlower>("SunFlower");
  library.registerClass<ShineFlower>("ShineFlower");
  library.registerClass<Present>("Present");
  library.registerClass<BasketBallNet>("BasketBallNet");
  library.registerClass<CoinBin>("CoinBin");
  library.registerClass<HeartTeleport>("HeartTeleport");
  library.registerClass<Bird>("Bird");
  library.registerClass<Butterfly>("Butterfly");
  library.registerClass<Fish>("Fish");
  library.registerClass<Seagull>("Seagull");
  library.registerClass<Pig>("Pig");
  library.registerClass<HelpWidget>("HelpWidget");
  // Clouds has no entry beside Sky and Land, because it is built directly in code and takes plain
  // clips from the library.
  library.registerClass<Sky>("Sky");
  library.registerClass<Land>("Land");
  // Every screen's buttons share one behaviour; their symbols differ only in art.
  for (const char* button :
       {"PlayBtn", "HelpBtn", "MoreBtn", "SponsorBtn", "CloseBtn", "NextBtn", "PrevBtn", "OkBtn", "NoBtn", "SubmitBtn"})
    library.registerClass<BasicButton>(button);
  // Unlike the buttons above, each of these has a class to itself.
  library.registerClass<WaterTemplate>("WaterTemplate");
  library.registerClass<MainMenu>("MainMenu");
  library.registerClass<LogoScreen>("LogoScreen");
  library.registerClass<LevelsScreen>("LevelsScreen");
  library.registerClass<ResultsScreen>("ResultsScreen");
  library.registerClass<ConfirmDlg>("ConfirmDlg");
  library.registerClass<ConfirmQuitToLevels>("ConfirmQuitToLevels");
  library.registerClass<HelpScreen>("HelpScreen");
}
