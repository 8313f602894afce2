#pragma once
// What the game adds to the engine: its component types folder by folder, the shapes and pictures
// its scenes name, where its older scenes live and the house adverts' catalogue. app/main.cpp calls
// it after skipper::registerEngine(); calling it again changes nothing.
void registerGame();
