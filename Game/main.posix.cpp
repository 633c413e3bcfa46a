// The game's entry: one duel for the whole run, started and stopped by the application framework.
#include "cVantrel.h"

#include <Application/RunApplication.h>

int main()
{
    tevrak::cVantrel game;
    return tevrak::Application::RunApplication(game, {nullptr, "", 0});
}
