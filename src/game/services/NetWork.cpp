#include "game/services/NetWork.h"

void NetWork::Show() {
    gameObject()->SetActive(true);
}

void NetWork::Hide() {
    gameObject()->SetActive(false);
}

void NetWork::ShowNoNet() {
    Show();
    if (core::GameObject* content = noNet.Get()) content->SetActive(true);
    if (core::GameObject* content = noFill.Get()) content->SetActive(false);
}
