// The entry points a host calls, the same for every host (the desktop
// program, the JVM host, tests): initialise with the surface size in pixels,
// run one frame, touches with ids and pixel positions (from the surface's
// top-left corner), the back and menu keys, background and foreground, and
// a GL context that was re-created. The first initialise creates the game's
// application object, which lives until shutdown. Main (GL) thread only.
#pragma once

class GameApplication;

namespace VarnelleHost {

/// First call: sets up the view of that surface size and runs the start-up
/// sequence; an empty surface is refused (logged). Later calls (the renderer initialising again after losing
/// its GL context): contextRecreated(); no scene changes.
void initialise(int widthPixels, int heightPixels);
bool isInitialised();
/// The application object, or null before initialise and after shutdown.
GameApplication* getApplication();

/// One frame of the main loop.
void runFrame();

void touchesBegan(int count, const int ids[], const float xs[], const float ys[]);
void touchesMoved(int count, const int ids[], const float xs[], const float ys[]);
void touchesEnded(int count, const int ids[], const float xs[], const float ys[]);
void touchesCancelled(int count, const int ids[], const float xs[], const float ys[]);

void keyBack();
void keyMenu();

void enterBackground();
void enterForeground();

/// The GL context was re-created: drawing state, default shaders and cached
/// textures are made again, then "event_come_to_foreground" is posted.
void contextRecreated();

/// Destroys the application object (the audio engine shuts down); the next
/// initialise starts from the beginning. Hosts call it before they exit.
void shutdown();

}  // namespace VarnelleHost
