// The quelt executable: opens the game window and runs until it is closed.
#include <SDL.h>

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("quelt", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 533, 0);
  if (!window) {
    SDL_Quit();
    return 1;
  }
  bool running = true;
  while (running) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) running = false;
    }
    SDL_Delay(16);
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
