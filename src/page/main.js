createWorkshopCore().then(core => { document.getElementById("x").textContent = core.fileKind("a.PNG"); });
