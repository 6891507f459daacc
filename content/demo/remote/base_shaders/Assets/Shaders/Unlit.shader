// The demo's unlit shader.
Shader "Unlit" { Properties { _MainTex ("Texture", 2D) = "white" {} } }
