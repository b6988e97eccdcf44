// The PC stand-in for the handheld's buttons: PC keys become the joystick-button events the
// input code consumes, and the keys only a PC keyboard has (F11, F12, Control with d, m or q)
// reach the short-cut code. Real joystick events pass unchanged.
#pragma once
#include <SDL.h>

// Called on every event the handler takes from the queue, before it looks at it. A key of the
// stand-in is rewritten in place into a button event of joystick 0; a short-cut key is passed
// on and left as a key event, which the handler drops, as it does every other event.
void Platform_TranslateEvent(SDL_Event* pEvent);
