// The main window's logic: game state, start-up, window events, redraw chain, menus, walking.
#pragma once

#include <cstdint>
#include <string>

#include "app/cell_shape.h"
#include "app/host.h"
#include "app/key_codes.h"
#include "app/shapes.h"
#include "maze/grid.h"
#include "maze/maze.h"
#include "maze/tables.h"
#include "platform/clock.h"
#include "platform/gdi.h"
#include "render/colors.h"
#include "render/primitives.h"
#include "render/scene.h"

namespace tessary {

constexpr double kSearchBudgetSeconds = 0.25;

// The prompt line's texts (the walking prompt is the cell shape's).
inline constexpr char kPromptArrived[] = "祝贺走出迷宫！";
inline constexpr char kPromptTooSmall[] = "窗口太小！";
// The message box when the memory for a new game cannot be had.
inline constexpr char kNoMemoryForNewGame[] = "内存不足，无法开始新的一局。";

class frmTessary {
 public:
  // The host must outlive the window logic, and the shape list too. The search limit is the
  // 0.25 s budget in the game; tools and tests may ask for an exact number of candidates
  // instead. The Style menu has one item for each of the list's shapes.
  frmTessary(Host& host, Clock& clock,
             SearchLimit searchLimit = SearchLimit::Budget(kSearchBudgetSeconds),
             const ShapeList& shapes = DefaultShapes());

  // Window events.
  void Form_Load();
  void Form_Resize();
  void Form_Paint();
  // The window moved to a screen of another density and kept its size in twips (the front
  // ends' ResizeFilter tells): the controls are placed again and the same game is drawn anew.
  void Form_DensityChange();
  void Form_Unload();
  void vsrTilt_Change();
  void vsrTilt_Scroll();
  void Form_KeyDown(int& keyCode, int shift);

  // Menus.
  void mnuActionItem_Click(int index);
  void mnuStyleItem_Click(int index);
  void mnuAbout_Click();

  // Scene dispatch. RunScene drives the steps of a chain from a loop, one step per pass, with
  // the scene routine of the style checked at that moment, so the call depth stays bounded
  // however often a drawing restarts.
  void RunScene();

  // The swipe's walking key (app/swipe.h) for the maze on hand, its view and the player's mark.
  int SwipeKey(double dx, double dy, double twipsPerPixel) const;

  // --- Game state, public so that tests and tools can read it. ---
  bool mRunning = false;
  std::uint8_t mPhase = 0;
  bool mRedraw = false;
  bool mNewLayout = false;
  bool mMinimized = false;
  std::string mSeedText;
  double mTilt = 45.0;
  bool mHintShown = false;
  bool mArrived = false;

  ByteGrid mGrid;
  ByteGrid mTrail;
  StepStack mStepStack;

  int mCols = 0, mRows = 0;
  int mLastCol = 0, mLastRow = 0;
  int mCellCount = 0;
  int mPlayerCol = 0, mPlayerRow = 0;
  double mPlayerX = 0.0, mPlayerY = 0.0;

  double mSinTilt = 0.0, mCosTilt = 0.0;
  double mMazeWidth = 0.0, mMazeHeight = 0.0;
  double mScaleX = 0.0, mScaleY = 0.0;
  double mShiftX = 0.0, mShiftY = 0.0;
  double mViewDistance = 0.0;

  SceneCursor mScene;  // mTileTemplate, mJointTemplate, mTileWork and the scan position

  bool mUsePalette = false;
  gdi::HPALETTE mPalette = 0;
  int mPenColor = 0;

  StartupTables mTables;  // mMixTableA/B, step tables, mSqrt3
  ColorTable mColors{};

  // Derived views of the state above.
  Projection CurrentProjection() const;
  Surface CurrentSurface();  // reads the base line from the window now
  // The shapes of the Style menu's items.
  const ShapeList& Shapes() const { return shapes_; }
  // The shape of the style checked (the list's initial one while none is), and of the maze on
  // hand, which the keys walk.
  const ShapeEntry& StyleShape() const;
  const ShapeEntry& GridEntry() const { return *mGridShape; }
  const CellShape& GridShape() const { return *mGridShape->cell; }

  // How deeply chain loops are nested now, and the deepest they have been; for tests.
  int StepDepth() const { return depth_; }
  int MaxStepDepth() const { return maxDepth_; }

 private:
  // One step of the chain, chosen by mPhase, in the shape's scene; true when the chain goes on.
  bool RunStyleScene(const ShapeEntry& shape);
  bool LayoutStep(const ShapeEntry& shape);  // phase 0, shared by every scene
  // The new game of a layout step, made beside the one on hand and taken only once all of it
  // was had; false, with the game on hand as it was, when its memory could not be had.
  bool MakeNewGame(const ShapeEntry& shape);
  // The memory for a new game could not be had: the game on hand goes on, or with none the
  // program ends. True when the chain goes on.
  bool NewGameFailed();
  bool SceneStep(const CellShape& shape);  // the phases that draw, through the shape's step
  void FinishRun(const CellShape& shape);
  // After a step: yield, then decide. rowStep: the step was a row step (it may finish).
  bool YieldAndContinue(bool rowStep);
  void ReadTilt();  // mTilt from the tilt bar
  void ResetPlayer(const ShapeEntry& shape);
  void ResetTrail();

  // Scene routines' own state.
  const ShapeList& shapes_;
  // The shape the maze on hand was laid out for.
  const ShapeEntry* mGridShape = shapes_.At(shapes_.initial);
  // The walk on hand's arrival and hint, as walking, Hint and Clear left them: what a new game
  // that could not be made leaves in force.
  bool mWalkArrived = false;
  bool mWalkHintShown = false;
  const ShapeEntry* mDrawingShape = mGridShape;  // the shape of the routine running now
  bool WindowTooSmall() const;
  void LayoutControls();    // txtPrompt and vsrTilt placed in the inner area
  void DisableMazeItems();  // Hint and Clear
  // Checks the Style item of `entry` and clears every other.
  void CheckOnlyStyleItem(const ShapeEntry* entry);
  void EraseGameArrays();  // mGrid, mTrail and mStepStack, on closing

  Host& host_;
  Clock& clock_;
  SearchLimit searchLimit_;
  int depth_ = 0;
  int maxDepth_ = 0;
};

}  // namespace tessary
